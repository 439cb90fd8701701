/*
 * Builds the text of the program's critical error boxes and shows it through Ui::msg. Each variant
 * first turns the database's detail into Greek for the data area with SystemMessage::greek.
 */
#include "session/ErrorBox.h"

#include "platform/SystemMessage.h"
#include "platform/UiServices.h"
#include "session/MainMod.h"

namespace ErrorBox {

namespace {

QString title()
{
    return QStringLiteral("Μήνυμα λάθους");
}

} // namespace

QString situationText(Situation situation)
{
    // Each situation's line ends in a space.
    switch (situation) {
    case Situation::Read:
        return QStringLiteral("Πρόβλημα κατά την ανάκτηση των δεμένων! ");
    case Situation::Save:
        return QStringLiteral("Πρόβλημα κατά την αποθήκευση των δεμένων! ");
    case Situation::Process:
        return QStringLiteral("Πρόβλημα κατά την επεξεργασία των δεμένων! ");
    }
    // An out-of-range situation value falls through to the empty text.
    return QString();
}

void show(Situation situation, const QString &detail)
{
    show(situationText(situation), detail);
}

void show(const QString &situationLines, const QString &detail)
{
    // The box reads the situation lines, a line break, the data folder, " Error: " and then the
    // Greek detail.
    Ui::msg(situationLines + QStringLiteral("\n") + MainMod::gDataPath +
                QStringLiteral(" Error: ") +
                SystemMessage::greek(detail, SystemMessage::Area::Data),
            MsgButtons::Ok, MsgIcon::Critical, title());
}

void showDetail(const QString &detail)
{
    Ui::msg(SystemMessage::greek(detail, SystemMessage::Area::Data), MsgButtons::Ok,
            MsgIcon::Critical, title());
}

void showInline(const QString &detail)
{
    // The title is put at the head of the text, and the box itself gets no title.
    Ui::msg(title() + QStringLiteral(": ") +
                SystemMessage::greek(detail, SystemMessage::Area::Data),
            MsgButtons::Ok, MsgIcon::Critical);
}

} // namespace ErrorBox
