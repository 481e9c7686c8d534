#pragma once

// Maps the MS face names the settings store to the installed IPA families; fontconfig alone
// would pick a Latin font for them and Japanese would show as boxes.
void RegisterJapaneseFontSubstitutions();
