#include "ui/main/MainColours.h"

#include "common/AppFiles.h"
#include "common/LookSettings.h"

MainColours ReadMainColours()
{
    const LookSettings look = ReadLookSettings(AppProfile());
    return {look.fontColor, look.bodyColor};
}
