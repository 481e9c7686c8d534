#pragma once

#include "res/DialogTemplate.h"

// The schedule notice "予定告知": the entries of the coming days, nearest first.
extern const DialogTemplate Template141;

// Control ids of the schedule notice.
namespace ScheduleNoticeId {
enum : int
{
    Ok = 1,
    List = 2010,
    Heading = 2011,
};
}
