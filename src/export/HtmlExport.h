#pragma once

#include "common/LookSettings.h"
#include "export/TextExport.h"

// One self-contained HTML file: the style sits inside it, in the body colour, font colour,
// face and size of the settings. Each day is a section with its date, title, short fields and
// body; every line break becomes <br> and blanks are kept. The entries of a day's attachment
// folder are linked by their path relative to the file, so the links work as long as the
// file and the data folder keep their places.
class HtmlExport final : public TextExport
{
public:
    // `dataFolder` holds the attachment folders; `outputFolder` is where the file is written.
    HtmlExport(LookSettings look, QString dataFolder, QString outputFolder);

    QString head() const override;
    QString day(const DiaryEntry& day) const override;
    QString tail() const override;

private:
    QString attachmentLinks(const QString& dateId) const;

    LookSettings m_look;
    QString m_dataFolder;
    QString m_outputFolder;
};

// `text` escaped for HTML text and quoted attribute values.
QString HtmlEscaped(const QString& text);
