#pragma once

#include "kit/BigListWindow.h"
#include "kit/ThreadedFill.h"

#include "printing/ContactsStore.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

// The contacts list: every card, or those of one category, city and area, in eight columns,
// sorted by a header; prints through the print and export window and hands its filter to the
// labels. The filter and the sort column are kept between runs.
class frmList : public BigListWindow<ContactsStore::Contact>
{
    Q_OBJECT
public:
    frmList();
    ~frmList() override;

    // Loads the window when it is not open and puts it in front.
    static frmList *bringForward();

    // Rebuilds the city and area menus and refills the list from the filter and sort column.
    void FillList();

    // The fill shows a screenful of this many rows first (see ThreadedFill).
    static constexpr int RowsPerYield = ThreadedFill::RowsPerYield;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    [[nodiscard]] ThreadedFill::Parts<ContactsStore::Contact> reader() override;
    void filled(ThreadedFill::Outcome outcome, const QString &error) override;
    void sortBy(int column) override;

private:
    void loadCategoryMenu();
    void rebuildMenu(QMenu *menu, const QStringList &values, QString ContactsStore::Filter::*field);
    void chooseCategory(int index, const QString &text);
    void clearFilters();
    void handOverToLabels();
    void openCard();
    [[nodiscard]] QString statusText(bool complete, const QString &lastCategory) const;
    void saveFilter();

    QLabel *m_lblShow = nullptr;
    QPushButton *m_command1 = nullptr;
    QToolButton *m_buttons[3] = {};
    QMenu *m_menus[3] = {};
    ContactsStore::Filter m_filter;
    bool m_filled = false;
    // The city and area menus, read on a reading thread of their own while the rows are read.
    struct MenusRead
    {
        bool read = false;
        QStringList cities;
        QStringList areas;
        QString error;
    };
    std::unique_ptr<ThreadedFill::Reader> m_menuReader;
    std::shared_ptr<MenusRead> m_menusRead;
    void takeMenus();
};
