#pragma once

#include "res/DialogTemplate.h"

// "取り込み" from 設定: the diary to read in, its format, the preview, what to do with the days
// that have text, and the progress of the import.
extern const DialogTemplate Template151;

namespace ImportId {
enum : int
{
    Close = 2,
    Path = 2160,
    ChooseFile = 2161,
    ChooseFolder = 2162,
    Format = 2163,
    Read = 2164,
    Preview = 2165,
    Join = 2166,
    Skip = 2167,
    Status = 2168,
    Bar = 2169,
    Start = 2170,
    Stop = 2171,
};
}
