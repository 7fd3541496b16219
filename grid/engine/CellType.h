#pragma once
// The cell type codes held in fCellType: they decide how a cell's value, choices and
// picture are drawn, clicked and edited.
#include <cstdint>

namespace grid {

namespace CellType {
inline constexpr int64_t PlainText = 0;       // the value as text
inline constexpr int64_t EditField = 1;       // edited in place in a text field
inline constexpr int64_t PopupMenu = 2;       // edited in place in a popup menu of the choices
inline constexpr int64_t ComboBox = 3;        // edited in place in a combo box of the choices
inline constexpr int64_t CheckboxList = 4;    // one check box per choice; the value lists the checked
inline constexpr int64_t Picture = 5;         // the cell's picture alone
inline constexpr int64_t Slider = 6;          // the value between the two numbers of the choices
inline constexpr int64_t ProgressBar = 7;     // the same, drawn as a bar
inline constexpr int64_t RadioList = 8;       // one radio button per choice; the value is the chosen
inline constexpr int64_t PictureWithText = 9; // the picture with the value beside it
} // namespace CellType

} // namespace grid
