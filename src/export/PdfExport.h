#pragma once

#include "common/LookSettings.h"
#include "export/TextExport.h"

// A4 pages, one day after another: the date heading (with weekday and era year) in bold and
// underlined, the title, the short fields, then the body, every stored line starting a line of
// its own and long lines wrapped at the margin. Text is laid out in the settings' face and
// size; the PDF writer embeds the subset of each font it uses, so the file reads the same on a
// machine without Japanese fonts. Call with a QGuiApplication running (fonts need one).
WriteEnd WritePdfExport(const QList<DiaryEntry>& days, const LookSettings& look, QIODevice& device,
                        const ExportProgress& progress);
