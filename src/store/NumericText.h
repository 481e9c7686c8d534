#pragma once

#include <QString>

// Whether a typed hit limit has the form of a number: a full stop, a hyphen-minus or a digit
// first, only digits and full stops after it, and at most one full stop in all. So 100, -5,
// 1.5 and a lone "-" pass; the empty text, 1.2.3, 12a and 1-2 do not. The value used later is
// the leading number, so 100.9 means 100 and "-" means 0.
bool IsNumericText(const QString& text);
