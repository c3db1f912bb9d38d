// Presentation files: new, open, save, close and export. Paths come from
// the caller and must be local files (local_path.h); a file that is open
// in PowerPoint is never written over by a save under a new name or an
// export. The application writes every file through a temporary file
// renamed over the target, so a failed write loses nothing.
#pragma once

#include "base/json.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

OpResult<Json> new_presentation_op(IDispatch* application, const Json& args);
OpResult<Json> open_presentation_op(IDispatch* application, const Json& args);
OpResult<Json> save_presentation_op(IDispatch* application, const Json& args);
OpResult<Json> close_presentation_op(IDispatch* application, const Json& args);
OpResult<Json> export_op(IDispatch* application, const Json& args);

// Selection.
OpResult<Json> get_selection_op(IDispatch* application, const Json& args);
OpResult<Json> select_op(IDispatch* application, const Json& args);

}  // namespace kg::addin
