// One structural edit applied to the formulas of one host sheet, with the
// host's and the edited sheet's names compared once rather than per formula
// (shift_refs_for_edit and edit_moves_refs answer the same for one tree).
#pragma once

#include <string_view>

#include "components/model/formula/expr.h"
#include "components/model/rewrite/reference_rewrites.h"

namespace kg::sheet {

class SheetEditShift {
public:
    // The names and the edit must outlive the object.
    SheetEditShift(std::string_view host_sheet, std::string_view edited_sheet, const StructuralEdit& edit);
    // True when the edit changes some reference of the tree.
    bool moves(const Expr& expr) const;
    // The tree's references shifted in place (gone ones become #REF!).
    void shift(Expr& expr) const;
    // moves() and, when it moves, whether `neighbour` (may be null: onto is
    // then false) equals the tree after shift(), found without a copy, in one
    // walk of the tree: a formula whose shifted tree some other cell already
    // holds (a filled column moved by an inserted or deleted line) shares
    // that cell's tree.
    struct Move {
        bool moves = false;
        bool onto = false;  // moves, and its shifted tree is `neighbour`
    };
    Move moved(const Expr& expr, const Expr* neighbour) const;

private:
    bool host_is_edited_;
    std::string_view edited_sheet_;
    const StructuralEdit& edit_;
};

}  // namespace kg::sheet
