// The two pipes of one data-sheet program and the threads that serve them.
// The writer ("kg-sheet-write") takes messages from the channel and writes
// them a line each; the reader ("kg-sheet-read") reads the program's lines
// into the link state and announces an edit to the overlay window
// (WM_APP+8). Neither touches the object model. A failed write ends the
// writer at once (the program then sees its input end); the end of the
// program's pipe ends the reader, which marks the link ended.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/pipe/pipe.h"
#include "src-pptx-com-addin/sheet-link/link_state.h"

namespace kg::addin::sheet {

inline constexpr std::uint32_t kSheetChangeMessage = platform::window::WM_APP + 8;
// Reads are buffered in blocks of this size.
inline constexpr std::size_t kPipeReadBlock = 8192;

// "cannot create pipe <name>: <system text>" on failure.
Result<std::unique_ptr<platform::pipe::PipeServer>, std::string> create_sheet_pipe(std::string_view name,
                                                                                   platform::pipe::PipeAccess access);

// Thread bodies; `expected_pid` is the program's (0: any of this user).
void sheet_pipe_writer_thread(LinkReceiver receiver, std::unique_ptr<platform::pipe::PipeServer> pipe,
                              std::uint32_t expected_pid);
void sheet_pipe_reader_thread(std::shared_ptr<SheetLinkState> link, std::unique_ptr<platform::pipe::PipeServer> pipe,
                              std::uint32_t expected_pid);

// What the reader does with one line of the program (under the link lock),
// and with the end of its input.
void handle_helper_line(SheetLinkState& link, std::string_view line);
void mark_helper_pipe_ended(SheetLinkState& link);

}  // namespace kg::addin::sheet
