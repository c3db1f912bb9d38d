#include <gtest/gtest.h>

#include "embedded/base_test_data.h"

namespace {

TEST(EmbeddedData, FilesAreFoundByRelativeNameWithExactBytes) {
    auto sample = kg::embedded::base_test_data("tests/data/embed_sample.txt");
    ASSERT_TRUE(sample.has_value());
    EXPECT_EQ(*sample, "embedded bytes\nsecond line");
    // The bytes are followed by a NUL so that C APIs can read them.
    EXPECT_EQ(sample->data()[sample->size()], '\0');
    EXPECT_FALSE(kg::embedded::base_test_data("embed_sample.txt").has_value());
    ASSERT_EQ(kg::embedded::base_test_data_files().size(), 2u);
    EXPECT_EQ(kg::embedded::base_test_data_files()[1].name, "tests/data/number_text_vectors.json");
}

}  // namespace
