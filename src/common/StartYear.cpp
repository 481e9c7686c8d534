/*
 * LeadingNumber ignores trailing text: "2001年" passes as 2001; empty gives 0.
 */
#include "common/StartYear.h"

#include "common/LeadingNumber.h"

bool IsValidStartYear(const QString& yearText, int currentYear)
{
    const int year = LeadingNumber(yearText);
    return year >= 1000 && year <= currentYear;
}
