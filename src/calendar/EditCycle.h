#pragma once

#include "calendar/EditStore.h"
#include "data/RowMerge.h"
#include "data/Store.h"
#include "kit/SaveConflict.h"
#include "platform/UiServices.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The load and save cycle of the appointment and to-do editors: the stored row read for
// editing (or refused, the reason said), an edit saved beside another user's through
// SaveConflict, a new row added, a row deleted after asking. Each editor keeps its own fields:
// it fills them from shown() and hands back the record the user leaves.
template<typename Record> class EditCycle
{
public:
    // The restricted user's own name: with it, only that user's rows are found or changed.
    using Owner = std::optional<QString>;

    // The editor's store; `what` names the row in a conflict's question ("τη συνάντηση"),
    // `captions` its fields by column.
    EditCycle(const EditStore<Record> &rows, QString what, QHash<QString, QString> captions)
        : m_rows(rows)
        , m_what(std::move(what))
        , m_captions(std::move(captions))
    {
    }

    enum class Saved { Done, Gone, Failed };

    [[nodiscard]] static Owner owner()
    {
        if (MainMod::restrictedUser())
            return MainMod::gUserName;
        return std::nullopt;
    }

    // Reads the row for editing; false after saying why (a failed read, or the row gone).
    bool load(qint64 aa)
    {
        const auto read = m_rows.read(MainMod::gConn(), aa, owner());
        if (!read.ok()) {
            ErrorBox::show(ErrorBox::Situation::Read, read.error);
            return false;
        }
        if (!read.value) {
            Ui::msg(gone(), MsgButtons::Ok, MsgIcon::Critical);
            return false;
        }
        m_shown = *read.value;
        m_notesAsShown.clear();
        return true;
    }
    // A new row: nothing stored is shown.
    void startNew()
    {
        m_shown = {};
        m_notesAsShown.clear();
    }
    [[nodiscard]] const Record &shown() const { return m_shown; }
    // The stored notes as the editor's box shows them.
    void notesShown(const QString &asShown) { m_notesAsShown = asShown; }

    // Adds the row (editing false; aa gets its key) or saves the edit of the row aa. A failure
    // is said here; Gone (the row deleted meanwhile) is said too.
    Saved save(bool editing, qint64 &aa, Record mine)
    {
        if (!editing) {
            const auto added = m_rows.add(MainMod::gConn(), mine);
            if (!added.ok()) {
                ErrorBox::show(ErrorBox::Situation::Save, added.error);
                return Saved::Failed;
            }
            aa = *added.value;
            return Saved::Done;
        }
        // The box ends lines its own way: notes left as they were keep the stored line ends,
        // so a save neither rewrites them nor clashes with another user's change to them.
        if (mine.notes == m_notesAsShown)
            mine.notes = m_shown.notes;
        const QStringList &columns = m_rows.columns();
        QVariantList before = m_rows.values(m_shown);
        const QVariantList values = m_rows.values(mine);
        QList<bool> changed = RowMerge::changedColumns(before, values);
        changed[columns.indexOf(m_rows.savedBy)] = true;
        const auto written = SaveConflict::save(
            m_what, [this](const QString &c) { return m_captions.value(c, c); }, columns, before,
            changed,
            [&](const QVariantList &shown, const QList<bool> &toWrite) {
                return m_rows.merge(MainMod::gConn(), aa, shown, values, toWrite, owner());
            });
        if (!written.ok()) {
            ErrorBox::show(ErrorBox::Situation::Save, written.error);
            return Saved::Failed;
        }
        if (!written.value) {
            Ui::msg(gone(), MsgButtons::Ok, MsgIcon::Critical);
            return Saved::Gone;
        }
        return Saved::Done;
    }

    // Deletes the row aa once the user says yes to question; false when not deleted.
    bool remove(qint64 aa, const QString &question)
    {
        if (Ui::msg(question, MsgButtons::YesNo) != MsgAnswer::Yes)
            return false;
        const auto removed = m_rows.remove(MainMod::gConn(), aa, owner());
        if (!removed.ok()) {
            ErrorBox::show(ErrorBox::Situation::Process, removed.error);
            return false;
        }
        return true;
    }

private:
    [[nodiscard]] static QString gone()
    {
        return QStringLiteral("Η συγκεκριμένη συνάντηση έχει ακυρωθεί !");
    }

    EditStore<Record> m_rows;
    QString m_what;
    QHash<QString, QString> m_captions;
    Record m_shown;
    // The stored notes as the box shows them.
    QString m_notesAsShown;
};
