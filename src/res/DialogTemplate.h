#pragma once

#include <cstdint>
#include <span>

// A dialog resource as data: every control with its id, kind, text and place in dialog units,
// in template order (which is also the tab order).
enum class ControlKind
{
    Label,
    GroupBox,
    Edit,          // one line
    PasswordEdit,  // one line, characters hidden
    MultiLineEdit, // Enter starts a new line, vertical scroll bar
    PushButton,
    DefaultButton,
    OwnerDrawButton,
    CheckBox,
    RadioButton,
    DropDownList, // combo box without an edit field
    DropDownEdit, // combo box with an edit field
    MonthCalendar,
    ListView, // report view
    ProgressBar,
};

namespace ControlStyle {
enum : std::uint32_t
{
    None = 0,
    GroupStart = 1u << 0, // starts a tab group; for radio buttons, a new exclusive group
    Disabled = 1u << 1,
    Hidden = 1u << 2,
    AlignRight = 1u << 3,
    AlignCenter = 1u << 4, // labels, and the text of one-line edits
    VCenter = 1u << 5,
    ReadOnly = 1u << 6,
    TwoLines = 1u << 7,  // a label that wraps
    NoTabStop = 1u << 8, // focused by the mouse only
};
}

// The id labels carry when they have none of their own.
constexpr int NoControlId = -1;

struct ControlTemplate
{
    int id;
    ControlKind kind;
    const char16_t* text;
    int x, y, width, height; // dialog units
    std::uint32_t style = ControlStyle::None;
    // What a screen reader calls the control when its own text does not say it (edits, lists,
    // picture buttons): the label a sighted user reads beside it.
    const char16_t* name = nullptr;
};

struct DialogTemplate
{
    int id;
    const char16_t* caption;
    int width, height; // dialog units, client area
    const char16_t* fontFace;
    int fontPoints;
    std::span<const ControlTemplate> controls;
};
