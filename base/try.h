// KG_TRY(expr) and KG_TRY_ASSIGN(decl, expr) forward an error: when the
// Result `expr` holds one, the enclosing function returns it (its Result must
// be constructible from the error); otherwise KG_TRY goes on and
// KG_TRY_ASSIGN declares or assigns the value (`KG_TRY_ASSIGN(auto fill,
// get_object(shape, "Fill"));`). Both are plain statements, no compiler
// extensions. A temporary Result is moved from; a named one is copied from,
// never emptied. KG_TRY_ASSIGN expands to several statements: give it a block
// of its own under an `if`, and at most one per line.
#pragma once

#include <utility>

#include "base/result.h"

#define KG_TRY(...)                                                      \
    do {                                                                 \
        auto&& kg_try_result_ = (__VA_ARGS__);                           \
        if (!kg_try_result_.ok()) [[unlikely]]                           \
            return std::forward<decltype(kg_try_result_)>(kg_try_result_).error(); \
    } while (false)

#define KG_TRY_ASSIGN(decl, ...) KG_TRY_ASSIGN_AT_(KG_TRY_NAME_(__LINE__), decl, __VA_ARGS__)
#define KG_TRY_NAME_(line) KG_TRY_NAME_JOIN_(line)
#define KG_TRY_NAME_JOIN_(line) kg_try_result_##line
#define KG_TRY_ASSIGN_AT_(tmp, decl, ...)                                \
    auto&& tmp = (__VA_ARGS__);                                          \
    if (!tmp.ok()) [[unlikely]]                                          \
        return std::forward<decltype(tmp)>(tmp).error();                 \
    decl = std::forward<decltype(tmp)>(tmp).value()
