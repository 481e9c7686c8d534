/*
 * The constructor starts a thread that loads fontconfig, fulfils the promise, then computes an era
 * year; waitForFonts waits only for the fonts.
 */
#include "app/StartupWarmUp.h"

#include "common/Dates.h"

#include <QDate>

#include <fontconfig/fontconfig.h>

StartupWarmUp::StartupWarmUp()
    : m_fonts(m_fontsLoaded.get_future()), m_thread([this] {
          FcInit();
          m_fontsLoaded.set_value();
          EraYearText(QDate::currentDate().year());
      })
{
}

StartupWarmUp::~StartupWarmUp()
{
    m_thread.join();
}

void StartupWarmUp::waitForFonts()
{
    m_fonts.wait();
}
