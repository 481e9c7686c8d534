/*
 * Builds one shared dialog template into fresh QDialogs through DialogBuilder and checks what
 * comes out: controls found by id with the template's captions, accessible names, echo mode,
 * enabled and hidden states, places and sizes in dialog units, radio groups split at GroupStart,
 * the template's face resolving to an installed Japanese font, and a factory that stands in for
 * one control. Each test builds its own dialog, so no test depends on another's widgets. The font
 * substitutions are registered once before any test, and the builder's font and the application
 * font rely on them.
 */
#include "res/DialogTemplate.h"
#include "support/FontFamily.h"
#include "support/Screenshot.h"
#include "ui/DialogBuilder.h"
#include "ui/JapaneseFonts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Each entry gives id, kind, caption, x, y, width and height in dialog units, style and an
// accessible name. The second GroupStart on 2036 splits the radio buttons, so 2033 and 2034 share
// one group and 2036 has its own. The 60 units of 2010 are the height of its open list, not of the
// closed box.
const ControlTemplate sampleControls[] = {
    {2000, ControlKind::Edit, nullptr, 10, 4, 100, 12, ControlStyle::GroupStart, u"天候"},
    {2001, ControlKind::PasswordEdit, nullptr, 10, 20, 100, 12, ControlStyle::None, u"合言葉"},
    {2033, ControlKind::RadioButton, u"編集", 10, 40, 30, 10, ControlStyle::GroupStart},
    {2034, ControlKind::RadioButton, u"不可", 50, 40, 30, 10},
    {2036, ControlKind::RadioButton, u"予定", 10, 55, 30, 10, ControlStyle::GroupStart},
    {2004, ControlKind::PushButton, u"保存", 10, 70, 40, 13, ControlStyle::Disabled},
    {2010, ControlKind::DropDownList, nullptr, 60, 70, 40, 60, ControlStyle::None, u"年数"},
    {NoControlId, ControlKind::Label, u"天候", 120, 4, 30, 12, ControlStyle::AlignRight},
    {2002, ControlKind::PushButton, u"↑↓", 120, 40, 30, 13, ControlStyle::Hidden},
};
// Id, caption, a size of 200 by 100 dialog units, and the face and size that the dialog units and
// the resolved font are taken from.
const DialogTemplate sample{900, u"見本", 200, 100, u"ＭＳ Ｐゴシック", 9, sampleControls};

} // namespace

class DialogBuilderTest : public QObject
{
    Q_OBJECT
private slots:
    // Registered before any builder exists, so that the template's face can resolve to an IPA
    // family.
    void initTestCase() { RegisterJapaneseFontSubstitutions(); }

    void controlsAreFoundByIdInTemplateOrder()
    {
        QDialog dialog;
        DialogBuilder builder(sample);
        builder.build(&dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("見本"));
        // The template's last field becomes the accessible name, not visible text.
        QCOMPARE(FindControl<QLineEdit>(&dialog, 2000)->accessibleName(), QStringLiteral("天候"));
        QCOMPARE(FindControl<QLineEdit>(&dialog, 2001)->echoMode(), QLineEdit::Password);
        QVERIFY(!FindControl<QPushButton>(&dialog, 2004)->isEnabled());
        QVERIFY(FindControl<QPushButton>(&dialog, 2002)->isHidden());
        // The builder's own lookup and FindControl must give the very same widget.
        QCOMPARE(builder.control(2010), FindControl<QComboBox>(&dialog, 2010));
        // A control without an id is still reachable, under the name ControlName makes of
        // NoControlId.
        QCOMPARE(dialog.findChild<QLabel*>(ControlName(NoControlId))->text(),
                 QStringLiteral("天候"));

        // Creation order is the tab order.
        QCOMPARE(dialog.children().indexOf(builder.control(2000)) <
                     dialog.children().indexOf(builder.control(2004)),
                 true);
    }

    void placesFollowDialogUnits()
    {
        QDialog dialog;
        DialogBuilder builder(sample);
        builder.build(&dialog);
        // Expected places are computed with the builder's own DialogUnits, so the test holds
        // whatever the font's metrics are.
        const DialogUnits& du = builder.units();
        QCOMPARE(builder.control(2000)->geometry(), du.rect(10, 4, 100, 12));
        QCOMPARE(dialog.size(), du.size(200, 100));
        // Small units must not round down to zero pixels.
        QVERIFY(du.x(4) > 0 && du.y(8) > 0);
        // An open list is not part of a closed combo box's height.
        QVERIFY(builder.control(2010)->height() < du.y(60));
    }

    void radioGroupsStartAtGroupStart()
    {
        QDialog dialog;
        DialogBuilder builder(sample);
        builder.build(&dialog);
        auto* edit = FindControl<QRadioButton>(&dialog, 2033);
        auto* readOnly = FindControl<QRadioButton>(&dialog, 2034);
        auto* other = FindControl<QRadioButton>(&dialog, 2036);
        QCOMPARE(edit->group(), readOnly->group());
        QVERIFY(edit->group() != other->group());
        // Were all three buttons in one exclusive group, checking 2036 would clear 2033.
        edit->setChecked(true);
        other->setChecked(true);
        QVERIFY(edit->isChecked()); // the other group does not clear it
    }

    void japaneseFaceResolvesToJapaneseFont()
    {
        DialogBuilder builder(sample);
        // QFontInfo tells the family actually matched, not the one asked for.
        const QString family = QFontInfo(builder.font()).family();
        QVERIFY2(family.startsWith(QStringLiteral("IPA")), qPrintable(family));
        QDialog dialog;
        builder.build(&dialog);
        SaveScreenshotIfAsked(&dialog, QStringLiteral("dialog_builder_sample"));
    }

    // Message boxes and Qt's own dialogs take the program's face, at the desktop's size; also once
    // a platform theme sets its own font after start-up, as qt6ct does with a Latin face.
    void applicationFontIsTheDialogsFace()
    {
        // The desktop's font, read before UseJapaneseApplicationFont, whose point size must be
        // kept.
        const QFont desktop = QApplication::font();
        UseJapaneseApplicationFont();
        QCOMPARE(QApplication::font().pointSizeF(), desktop.pointSizeF());
        // Acts as a platform theme would, with a Latin face at 13 points; the size is taken, yet
        // every widget below must still resolve to IPAPGothic.
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 13));
        QCOMPARE(QApplication::font().pointSizeF(), 13.0);

        QMessageBox message(QMessageBox::Information, QStringLiteral("Velquist"),
                            QStringLiteral("設定を保存致しました。"));
        QColorDialog colour;
        QFileDialog files;
        // Qt's own file dialog, whose widgets can be inspected, and not the platform's.
        files.setOption(QFileDialog::DontUseNativeDialog);
        const struct
        {
            const char* what;
            QWidget* dialog;
        } dialogs[] = {{"message box", &message}, {"colour", &colour}, {"files", &files}};
        for (const auto& [what, dialog] : dialogs) {
            // The dialog itself is checked along with every widget inside it.
            const QList<QWidget*> parts = dialog->findChildren<QWidget*>() << dialog;
            for (const QWidget* part : parts) {
                const QString family = ResolvedFamily(part->font(), QStringLiteral("IPAPGothic"));
                QVERIFY2(
                    family == QStringLiteral("IPAPGothic"),
                    qPrintable(QStringLiteral("%1 %2: %3")
                                   .arg(QLatin1String(what),
                                        QLatin1String(part->metaObject()->className()), family)));
            }
        }
    }

    void customFactoryReplacesAControl()
    {
        QDialog dialog;
        DialogBuilder builder(sample);
        builder.build(&dialog, [](const ControlTemplate& control, QWidget* parent) -> QWidget* {
            // Returning nullptr leaves every other control to the builder's own kinds.
            if (control.id != 2002)
                return nullptr;
            auto* label = new QLabel(QStringLiteral("custom"), parent);
            return label;
        });
        QCOMPARE(FindControl<QLabel>(&dialog, 2002)->text(), QStringLiteral("custom"));
        // A replacement still gets the template's Hidden style.
        QVERIFY(FindControl<QLabel>(&dialog, 2002)->isHidden());
    }
};

QTEST_MAIN(DialogBuilderTest)
#include "tst_dialog_builder.moc"
