// Reading and writing a large slide part (40,000 shapes, about 10 MB of XML)
// as a tree, and a package of such parts through the zip container.
// ParseLongAttribute: a tags part whose one value is a 40 MB chart document
// (quotes written as &quot;), the largest text one attribute carries; read
// in 1 MiB pieces, expat scanned the unfinished value again with each piece
// (2.4 s in kg-ppt for such a deck instead of 0.6 s).
// RelationshipIndexSharedBucket: a relationship list's index built and each
// of its 5,000 ids looked up, ids chosen so that all of them fall in one
// bucket of a standard hash table of that size, as a hostile file can.
#include <functional>
#include <string>
#include <unordered_map>

#include <benchmark/benchmark.h>

#include "formats/opc/relationships_by_id.h"
#include "formats/opc/xml.h"
#include "formats/opc/zip.h"

namespace {

using namespace kg::formats::opc;

const std::string& big_slide() {
    static const std::string x = [] {
        std::string s = "<p:sld xmlns:p=\"urn:p\" xmlns:a=\"urn:a\"><p:spTree>";
        for (int i = 0; i < 40000; ++i)
            s += "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(i) + "\" name=\"Shape " + std::to_string(i) +
                 "\"/></p:nvSpPr><p:spPr><a:xfrm rot=\"0\"><a:off x=\"100\" y=\"200\"/><a:ext cx=\"300\" "
                 "cy=\"400\"/></a:xfrm></p:spPr><p:txBody><a:p><a:r><a:rPr sz=\"1200\" b=\"1\"/><a:t>Label text "
                 "&amp; more</a:t></a:r></a:p></p:txBody></p:sp>";
        s += "</p:spTree></p:sld>";
        return s;
    }();
    return x;
}

void BM_ParseSlideXml(benchmark::State& state) {
    const std::string& xml = big_slide();
    for (auto _ : state) {
        auto root = parse_xml(xml);
        if (!root || root->elements().size() != 1) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_ParseSlideXml)->Unit(benchmark::kMillisecond);

void BM_ParseLongAttribute(benchmark::State& state) {
    std::string value;
    while (value.size() < 40'000'000) value += "&quot;B" + std::to_string(value.size()) + "&quot;:{&quot;value&quot;:1},";
    const std::string xml = "<p:tagLst xmlns:p=\"urn:p\"><p:tag name=\"KGNATIVEDOC\" val=\"" + value + "\"/></p:tagLst>";
    for (auto _ : state) {
        auto root = parse_xml(xml);
        const XmlNode* tag = root ? root->child("p:tag") : nullptr;
        auto val = tag ? tag->attribute("val") : std::nullopt;
        if (!val || val->size() >= value.size() || !val->starts_with("\"B0\":{\"value\":1},"))
            state.SkipWithError("the value did not read whole");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_ParseLongAttribute)->Unit(benchmark::kMillisecond);

void BM_WriteSlideXml(benchmark::State& state) {
    const auto root = parse_xml(big_slide());
    for (auto _ : state) {
        const std::string out = write_xml(*root);
        if (out.size() < big_slide().size()) state.SkipWithError("short output");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_WriteSlideXml)->Unit(benchmark::kMillisecond);

struct Rel {
    std::string id;
};

// Ids "rId<n>" whose standard hashes all fall in the first bucket of a
// table sized for `count` of them.
std::vector<Rel> ids_sharing_a_bucket(std::size_t count) {
    std::unordered_map<std::string_view, int> table;
    table.reserve(count);
    const std::size_t buckets = table.bucket_count();
    std::vector<Rel> out;
    for (std::uint64_t n = 0; out.size() < count; ++n) {
        std::string id = "rId" + std::to_string(n);
        if (std::hash<std::string_view>{}(id) % buckets == 0) out.push_back({std::move(id)});
    }
    return out;
}

void BM_RelationshipIndexSharedBucket(benchmark::State& state) {
    static const std::vector<Rel> rels = ids_sharing_a_bucket(5000);
    for (auto _ : state) {
        const RelationshipsById<Rel> index(rels);
        for (const Rel& r : rels)
            if (index.find(r.id) != &r) state.SkipWithError("an id found another relationship");
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_RelationshipIndexSharedBucket)->Unit(benchmark::kMillisecond);

void BM_ZipRoundTrip(benchmark::State& state) {
    std::vector<ZipEntry> entries;
    for (int i = 0; i < 8; ++i) entries.push_back({"ppt/slides/slide" + std::to_string(i) + ".xml", big_slide()});
    for (auto _ : state) {
        auto zip = write_zip(entries);
        auto back = read_zip(*zip);
        if (!back || back->size() != entries.size()) state.SkipWithError("round trip failed");
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_ZipRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
