/*
 * Shows the links of the card on show in a two-column list, description and target, and runs their
 * new, edit and delete commands. Each row keeps the link's key in its first column's user data,
 * which CardLists::rowKey reads back for edit and delete. New and edit go through the frmLink
 * dialog and, when it is accepted, call reshow so the whole card is shown again; delete removes
 * the link and refills the list itself. The list is read for the code nowCode gives at that
 * moment, not for the card passed to load.
 */
#include "cards/CardLinksPage.h"

#include "cards/CardLists.h"
#include "cards/LinkFiles.h"
#include "cards/LinkStore.h"
#include "cards/frmLink.h"
#include "kit/FormKit.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"

#include <QPushButton>
#include <QTreeWidget>

using namespace FormKit;

namespace {

const QString kSection = QStringLiteral("lvLinks");
const QString kDescription = QStringLiteral("Περιγραφή");
const QString kTarget = QStringLiteral("Σύνδεση");

} // namespace

CardLinksPage::CardLinksPage(QWidget *parent, std::function<qint64()> nowCode,
                             std::function<void()> reshow)
    : CardPage(parent, QStringLiteral("Frame2"), 4815)
    , m_nowCode(std::move(nowCode))
    , m_reshow(std::move(reshow))
{
    // The three buttons sit 1800 twips apart from left 120, in the order new, delete, edit;
    // m_buttons keeps that order for the connections below and for tabOrder.
    static const char *names[3] = {"Command8", "cmdDelLink", "cmdEditLink"};
    static const char *captions[3] = {"Νέα Σύνδεση", "Διαγραφή Σύνδεσης", "Διόρθωση Σύνδεσης"};
    for (int i = 0; i < 3; ++i) {
        auto *b = button(this, QString::fromUtf8(names[i]), QString::fromUtf8(captions[i]),
                         120 + 1800 * i, 240, 1695, 375);
        b->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
        m_buttons[static_cast<size_t>(i)] = b;
    }
    m_list = list(this, QStringLiteral("ListView2"), 120, 720, 10575, 3975, CardLists::Look);
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { newLink(); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { deleteLink(); });
    connect(m_buttons[2], &QPushButton::clicked, this, [this] { editLink(); });
    // A double-click opens the target in the second column, not the description.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (QTreeWidgetItem *row = FormKit::chosenRow(m_list))
            LinkFiles::open(row->text(1));
    });
    CardLists::setup(m_list, kSection,
                     {{kDescription, kDescription, 6000}, {kTarget, kTarget, 4000}});
}

void CardLinksPage::load(const CardStore::Card &)
{
    fill();
}

void CardLinksPage::clear() {}

void CardLinksPage::setLocked(bool locked)
{
    // Locked here means viewed: the whole page, list included, works only then.
    setEnabled(locked);
    MainMod::keepWritesOff({m_buttons[0], m_buttons[1], m_buttons[2]});
}

void CardLinksPage::fill()
{
    // Cleared first, so a failed read leaves an empty list rather than the rows of the card shown
    // before.
    m_list->clear();
    const auto read = CardStore::links(MainMod::gConn(), m_nowCode());
    if (!read.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, read.error);
        return;
    }
    QList<QTreeWidgetItem *> items;
    for (const Links::Record &l : *read.value) {
        auto *item = new QTreeWidgetItem({l.description, l.link});
        // The link's key, which edit and delete read back through CardLists::rowKey.
        item->setData(0, Qt::UserRole, l.aa);
        items.append(item);
    }
    m_list->addTopLevelItems(items);
}

void CardLinksPage::saveColumnWidths() const
{
    // Stored in twips under the same section and keys that CardLists::setup reads the widths with.
    Settings::set(kSection, kDescription, Twips::fromPx(m_list->columnWidth(0)));
    Settings::set(kSection, kTarget, Twips::fromPx(m_list->columnWidth(1)));
}

void CardLinksPage::newLink()
{
    if (MainMod::refusedReadOnly())
        return;
    frmLink editor(parentWidget());
    // A new link is tied to the card's code; an edited one is named by its own key alone.
    editor.NowCode = m_nowCode();
    if (editor.exec() == QDialog::Accepted)
        m_reshow();
}

void CardLinksPage::editLink()
{
    if (m_list->topLevelItemCount() == 0 || MainMod::refusedReadOnly())
        return;
    QTreeWidgetItem *row = FormKit::chosenRow(m_list);
    if (!row)
        return;
    frmLink editor(parentWidget());
    editor.EditDate = true;
    // The key kept in the row's first column by fill.
    editor.aa = CardLists::rowKey(row);
    if (editor.exec() == QDialog::Accepted)
        m_reshow();
}

void CardLinksPage::deleteLink()
{
    if (m_list->topLevelItemCount() == 0 || MainMod::refusedReadOnly())
        return;
    // Focus goes to the list before the chosen row is read and the question is asked; answering no
    // leaves everything as it is.
    m_list->setFocus();
    QTreeWidgetItem *row = FormKit::chosenRow(m_list);
    if (!row)
        return;
    if (Ui::msg(QStringLiteral("Να συνεχίσω με διαγραφή της σύνδεσης;"), MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return;
    // Only the link goes; the file it names stays where it is.
    if (const auto r = LinkStore::remove(MainMod::gConn(), CardLists::rowKey(row)); !r.ok())
        ErrorBox::showDetail(r.error);
    // Refilled even when the removal failed, so the list shows what is read back.
    fill();
}

QList<QWidget *> CardLinksPage::tabOrder() const
{
    QList<QWidget *> order;
    for (QPushButton *b : m_buttons)
        order << b;
    order << m_list;
    return order;
}
