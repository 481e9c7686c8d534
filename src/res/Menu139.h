#pragma once

#include <span>

// A popup menu resource as data: its commands in order.
struct MenuCommandTemplate
{
    int id;
    const char16_t* text;
};

struct MenuTemplate
{
    int id;
    std::span<const MenuCommandTemplate> commands;
};

// The result list's context menu: "開く(&O)", then "書き出し…".
extern const MenuTemplate Menu139;

namespace MenuId {
enum : int
{
    OpenResult = 32777,
    ExportResults = 32778,
};
}
