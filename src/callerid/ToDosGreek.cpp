#include "callerid/ToDosGreek.h"

#include "platform/CodePage.h"

namespace MainMod {

QByteArray ToDosGreek(const QString &text)
{
    // Composed forms, so a letter typed with a separate accent still finds its code.
    QString t = text.normalized(QString::NormalizationForm_C);
    t.replace(QChar(0x0390), QChar(0x03CA)); // ΐ -> ϊ
    t.replace(QChar(0x03B0), QChar(0x03CB)); // ΰ -> ϋ
    return CodePage::toCp737(t);
}

} // namespace MainMod
