# kg-engine format: number texts of the chart labels.
expect_run(ARGS format 1234567.891 "{\"mode\":\"custom\",\"customFormat\":{\"decimalPlaces\":2}}"
           EXIT 0 STDOUT "^\"1,234,567\\.89\"")
expect_run(ARGS format 1234567.891
           "{\"mode\":\"custom\",\"customFormat\":{\"decimalPlaces\":2,\"thousandSeparator\":\".\",\"decimalSeparator\":\",\"}}"
           EXIT 0 STDOUT "^\"1\\.234\\.567,89\"")
expect_run(ARGS format 1500000 "{\"mode\":\"custom\",\"customFormat\":{\"scaleDown\":6,\"decimalPlaces\":1,\"postfix\":\"M\"}}"
           EXIT 0 STDOUT "^\"1\\.5M\"")
expect_run(ARGS format 2.675 "{\"mode\":\"custom\",\"customFormat\":{\"decimalPlaces\":2}}"
           EXIT 0 STDOUT "^\"2\\.67\"")
expect_run(ARGS format 1234.5 null EXIT 0 STDOUT "^\"1234\\.5\"")
expect_run(ARGS format abc null EXIT 1 STDERR "invalid_number")
expect_run(ARGS format 1 "{oops" EXIT 1 STDERR "invalid_json")
expect_run(ARGS format 1 EXIT 2 STDERR "format takes VALUE and FORMAT_JSON")
