# kg-ppt script with the charts' context menus: on the default charts of the
# chart deck a right-click opens the menu of the element under the pointer
# and a row chosen by its label changes the chart; the saved deck holds the
# change. One menu family each: a total label's "Hide label" (stacked bar),
# a legend text's "Hide from legend" (line), a pie series label's "Hide
# label". A bar segment's menu opens (its snapshot and what a screen
# reader reads of it agree), and a disabled row cannot be chosen.
# The menus are the kit's popups: the lines after a menu opened without a
# choice run inside its loop (their replies come first) until Escape.
expect_run(ARGS chart-deck charts.pptx --types donut,line,stackedBar EXIT 0)

# Centres in slide points: slide 3 (stackedBar) total label of column 1 at
# 519.9, 190.1; slide 2
# (line) legend text of series 1 at 217.3, 413.5; slide 1 (pie) series
# label 1 at 397.3, 413.2; the bar of series 0 in column 0 at 348, 382;
# the chart's background (its general menu) at 519.9, 160.
file(WRITE menu.jsonl [=[
{"action": "slide", "index": 3}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "menu", "x": 519.9, "y": 190.1}
{"action": "key", "key": "Escape"}
{"action": "wait", "ms": 50, "state": true}
{"action": "menu", "x": 519.9, "y": 190.1, "choose": "Hide label"}
{"action": "wait", "ms": 50, "state": true}
{"action": "slide", "index": 2}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "menu", "x": 217.3, "y": 413.5, "choose": "Hide from legend"}
{"action": "wait", "ms": 50}
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "menu", "x": 397.3, "y": 413.2, "choose": "Hide label"}
{"action": "wait", "ms": 50}
{"action": "save"}
{"action": "slide", "index": 3}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "menu", "x": 348, "y": 382}
{"action": "snapshot"}
{"action": "state"}
{"action": "key", "key": "Escape"}
{"action": "menu", "x": 519.9, "y": 160, "choose": "Add text box"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx menu.jsonl --out menus.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
# Only the last line (the disabled row) fails.
string(REGEX MATCHALL "\"ok\":false" _failed "${out}")
list(LENGTH _failed _n_failed)
if(NOT _n_failed EQUAL 1 OR NOT out MATCHES "\"line\":27,[^\n]*\"ok\":false")
  message(FATAL_ERROR "menu script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)

# The total label's menu: the "Labels" header, its own row (carried out),
# the all-totals row (overrides cleared, totals hidden) and the arrows.
reply_of(4 _menu)
string(JSON _id GET "${_menu}" menu menu_id)
string(JSON _n LENGTH "${_menu}" menu rows)
string(JSON _header GET "${_menu}" menu rows 0 label)
string(JSON _label GET "${_menu}" menu rows 1 label)
string(JSON _enabled GET "${_menu}" menu rows 1 enabled)
string(JSON _path GET "${_menu}" menu rows 1 writes 0 path)
string(JSON _all GET "${_menu}" menu rows 2 enabled)
string(JSON _all_path GET "${_menu}" menu rows 2 writes 1 path)
string(JSON _all_value GET "${_menu}" menu rows 2 writes 1 value)
if(NOT _id STREQUAL "total-label" OR NOT _n EQUAL 8 OR NOT _header STREQUAL "Labels" OR NOT _label STREQUAL "Hide label"
   OR NOT _enabled OR NOT _all OR NOT _path STREQUAL "annotations.totals.overrides.1.visible"
   OR NOT _all_path STREQUAL "annotations.totals.visible" OR NOT _all_value STREQUAL "OFF")
  message(FATAL_ERROR "the total label's menu is not as built: ${_menu}")
endif()
# Escape closes it without a choice.
reply_of(6 _closed)
string(JSON _open TYPE "${_closed}" state overlay context_menu)
string(JSON _choice TYPE "${_closed}" state overlay last_menu_choice)
if(NOT _open STREQUAL "NULL" OR NOT _choice STREQUAL "NULL")
  message(FATAL_ERROR "Escape did not close the menu: ${_closed}")
endif()
reply_of(8 _chosen)
string(JSON _label GET "${_chosen}" state overlay last_menu_choice label)
string(JSON _error TYPE "${_chosen}" state overlay last_menu_choice error)
if(NOT _label STREQUAL "Hide label" OR NOT _error STREQUAL "NULL")
  message(FATAL_ERROR "the choice was not written: ${_chosen}")
endif()

execute_process(COMMAND ${KG_TOOL} charts menus.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _total GET "${_charts}" charts 2 document annotations totals overrides 1 visible)
string(JSON _legend GET "${_charts}" charts 1 document legend itemVisibility 1)
string(JSON _series GET "${_charts}" charts 0 document seriesLabels overrides 1 visible)
if(_total OR _legend OR _series)
  message(FATAL_ERROR "the saved deck lacks a menu's change: total ${_total}, legend ${_legend}, series label ${_series}")
endif()
# The total label of column 1 is gone from the drawing; column 0 keeps its own.
string(JSON _elements GET "${_charts}" charts 2 elements)
string(JSON _n LENGTH "${_elements}")
math(EXPR _last "${_n} - 1")
set(_keys "")
foreach(_i RANGE ${_last})
  string(JSON _k GET "${_elements}" ${_i} key)
  list(APPEND _keys "${_k}")
endforeach()
list(FIND _keys "totalLabel-1" _gone)
list(FIND _keys "totalLabel-0" _kept)
if(NOT _gone EQUAL -1 OR _kept EQUAL -1)
  message(FATAL_ERROR "the drawing still shows the hidden total label: ${_keys}")
endif()

# The open bar menu as its snapshot shows it: the kit menu's class, its
# panel, where and when it opened, no row hot, the Office theme and high
# contrast it is drawn for, each row with its index and
# its rectangle on the screen (none for a separator right before a header,
# which the popup leaves out); a screen reader reads the same rows from the
# popup window: a menu named "Chart menu", one element per shown row, the
# rows that can be chosen invokable.
reply_of(25 _open)
string(JSON _class GET "${_open}" state overlay context_menu class)
string(JSON _panel_left GET "${_open}" state overlay context_menu panel_px left)
string(JSON _point_x GET "${_open}" state overlay context_menu point x)
string(JSON _opened TYPE "${_open}" state overlay context_menu opened_ms)
string(JSON _hot TYPE "${_open}" state overlay context_menu hot)
string(JSON _items GET "${_open}" state overlay context_menu items)
string(JSON _n LENGTH "${_items}")
string(JSON _theme TYPE "${_open}" state overlay context_menu office_theme)
string(JSON _contrast TYPE "${_open}" state overlay context_menu high_contrast)
if(NOT _class STREQUAL "KorvagraphKitMenu" OR NOT _opened STREQUAL "NUMBER" OR NOT _hot STREQUAL "NULL" OR _n LESS 2
   OR _point_x LESS _panel_left OR NOT _theme MATCHES "^(NUMBER|NULL)$" OR NOT _contrast STREQUAL "BOOLEAN")
  message(FATAL_ERROR "the open menu's snapshot: ${_open}")
endif()
reply_of(24 _seen)
string(JSON _name GET "${_seen}" ui_automation KorvagraphKitMenu name)
string(JSON _type GET "${_seen}" ui_automation KorvagraphKitMenu control_type)
string(JSON _elements GET "${_seen}" ui_automation KorvagraphKitMenu elements)
string(JSON _ne LENGTH "${_elements}")
if(NOT _name STREQUAL "Chart menu" OR NOT _type EQUAL 50009)
  message(FATAL_ERROR "a screen reader reads the open menu as: ${_seen}")
endif()
math(EXPR _last "${_n} - 1")
set(_invokable 0)
set(_k 0)  # the screen reader's element of the next shown row
foreach(_j RANGE ${_last})
  string(JSON _index GET "${_items}" ${_j} index)
  string(JSON _label ERROR_VARIABLE _no_label GET "${_items}" ${_j} label)
  if(_no_label)
    set(_label "")  # a separator
  endif()
  string(JSON _rect TYPE "${_items}" ${_j} rect_px)
  if(NOT _index EQUAL _j)
    message(FATAL_ERROR "row ${_j} is numbered ${_index} in the snapshot: ${_items}")
  endif()
  if(_rect STREQUAL "NULL")
    if(NOT _label STREQUAL "")
      message(FATAL_ERROR "row ${_j} (${_label}) is not shown: ${_items}")
    endif()
    continue()
  endif()
  string(JSON _top GET "${_items}" ${_j} rect_px top)
  string(JSON _read GET "${_elements}" ${_k} name)
  string(JSON _read_top GET "${_elements}" ${_k} rect_px top)
  string(JSON _enabled GET "${_elements}" ${_k} enabled)
  string(JSON _invoke GET "${_elements}" ${_k} invoke)
  string(REGEX REPLACE "\\.0$" "" _read_top "${_read_top}")
  if(NOT _read STREQUAL _label OR NOT _read_top EQUAL _top)
    message(FATAL_ERROR "row ${_j} is ${_items} in the snapshot, ${_elements} to a screen reader")
  endif()
  if(_enabled AND _invoke)
    math(EXPR _invokable "${_invokable} + 1")
  endif()
  math(EXPR _k "${_k} + 1")
endforeach()
if(NOT _k EQUAL _ne)
  message(FATAL_ERROR "a screen reader reads ${_ne} rows, the menu shows ${_k}: ${_elements}")
endif()
if(_invokable EQUAL 0)
  message(FATAL_ERROR "a screen reader can invoke no row: ${_elements}")
endif()

# A bar's menu opens; a disabled row cannot be chosen.
reply_of(23 _bar)
string(JSON _id GET "${_bar}" menu menu_id)
string(JSON _kind GET "${_bar}" menu kind)
if(NOT _id STREQUAL "bar" OR NOT _kind EQUAL 5)
  message(FATAL_ERROR "the bar's menu: ${_bar}")
endif()
reply_of(27 _refused)
string(JSON _code GET "${_refused}" error code)
if(NOT _code STREQUAL "no_menu_row")
  message(FATAL_ERROR "a disabled row was chosen: ${_refused}")
endif()
