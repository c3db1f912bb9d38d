# kg_one_sheet_book(<book.xlsx> <sst> <rows> [<comments>]): writes a
# spreadsheet package of one sheet, "Texts", whose shared strings part holds
# <sst> (the items) and whose sheet data holds <rows>, with a comments part
# of <comments> (its authors and comment list) when given; the parts are left
# in a folder named for the book without its extension.
function(kg_one_sheet_book book sst rows)
  get_filename_component(_dir "${book}" NAME_WE)
  set(_ns "http://schemas.openxmlformats.org/spreadsheetml/2006/main")
  set(_rel "http://schemas.openxmlformats.org/officeDocument/2006/relationships")
  set(_pkg "http://schemas.openxmlformats.org/package/2006")
  set(_ct "application/vnd.openxmlformats-officedocument.spreadsheetml")
  file(REMOVE_RECURSE "${_dir}" "${book}")
  set(_comments_type "")
  if(ARGC GREATER 3)
    set(_comments_type "<Override PartName=\"/xl/comments1.xml\" ContentType=\"${_ct}.comments+xml\"/>")
  endif()
  file(WRITE "${_dir}/[Content_Types].xml"
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"${_pkg}/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" ContentType=\"${_ct}.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"${_ct}.worksheet+xml\"/>"
    "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"${_ct}.sharedStrings+xml\"/>${_comments_type}</Types>")
  file(WRITE "${_dir}/_rels/.rels"
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"${_pkg}/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"${_rel}/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")
  file(WRITE "${_dir}/xl/workbook.xml"
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"${_ns}\" xmlns:r=\"${_rel}\">"
    "<sheets><sheet name=\"Texts\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
  file(WRITE "${_dir}/xl/_rels/workbook.xml.rels"
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"${_pkg}/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"${_rel}/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"${_rel}/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>")
  file(WRITE "${_dir}/xl/sharedStrings.xml" "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"${_ns}\">${sst}</sst>")
  if(ARGC GREATER 3)
    file(WRITE "${_dir}/xl/comments1.xml"
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><comments xmlns=\"${_ns}\">${ARGV3}</comments>")
    file(WRITE "${_dir}/xl/worksheets/_rels/sheet1.xml.rels"
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"${_pkg}/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"${_rel}/comments\" Target=\"../comments1.xml\"/></Relationships>")
  endif()
  file(WRITE "${_dir}/xl/worksheets/sheet1.xml"
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"${_ns}\"><sheetData>${rows}</sheetData></worksheet>")
  get_filename_component(_out "${book}" ABSOLUTE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${_out}" --format=zip "[Content_Types].xml" _rels xl
                  WORKING_DIRECTORY "${_dir}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not zip ${book}")
  endif()
endfunction()

# kg_calc_texts(BOOK <book.xlsx> SAME <books...> [ALSO <books...>]): what
# LibreOffice Calc finds in the cell texts and notes of each book
# (scripts/calc_text_runs.py, one office for all), left in <name>.calc.json
# beside it; each SAME book must give what <book> gives.
function(kg_calc_texts)
  cmake_parse_arguments(C "" "BOOK" "SAME;ALSO" ${ARGN})
  set(_pairs "")
  set(_reports "")
  foreach(_b ${C_BOOK} ${C_SAME} ${C_ALSO})
    get_filename_component(_name "${_b}" NAME_WE)
    list(APPEND _pairs "${_b}" "${_name}.calc.json")
    list(APPEND _reports "${_name}.calc.json")
    file(REMOVE "${_name}.calc.json")
  endforeach()
  list(POP_FRONT _pairs _book _book_json)
  calc_script(calc_text_runs.py ARGS "${_book}" "${_book_json}" - ${_pairs} OUTPUTS ${_reports}
              FAILURE "Calc could not read the books")
  foreach(_b ${C_SAME})
    get_filename_component(_name "${_b}" NAME_WE)
    calc_report_same("${_book_json}" "${_name}.calc.json" "Calc finds other texts in ${_b} than in ${_book}")
  endforeach()
endfunction()
