#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The link editor: the user browses to a file (or a folder) on one of the mounted volumes,
// types a description and saves a link of a card. The opener sets the public members and
// calls exec(); a new window is made for every opening.
class frmLink : public QDialog
{
    Q_OBJECT
public:
    explicit frmLink(QWidget *parent = nullptr);

    // True: edit the link aa; false: a new link of the card NowCode.
    bool EditDate = false;
    qint64 aa = 0;
    qint64 NowCode = 0;
    // Set while loading when there is nothing to show; exec() then returns at once.
    bool UnloadNow = false;

    // Loads, then shows the window modally. Accepted after a save.
    int exec() override;

    // The folder the lists show, and the file chosen in it ("" for none).
    [[nodiscard]] QString folder() const { return m_folder; }
    [[nodiscard]] QString selectedFile() const;
    // Shows the folder in the folder and file lists, as choosing it in the folder list does;
    // false when it cannot be read.
    bool setFolder(const QString &path);

    // Escape, the frame's close button and the exit ask before a changed link goes.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Drive1_Change();
    void Command1_Click();
    void Command2_Click();

    void fillDrives();
    void fillFolders();
    void fillFiles();
    void selectFile(const QString &name);
    void selectDriveOf(const QString &path);

    QComboBox *m_drive1 = nullptr;
    QTreeWidget *m_dir1 = nullptr;
    QListWidget *m_file1 = nullptr;
    QLineEdit *m_text1 = nullptr;
    QLabel *m_label1 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QPushButton *m_command3 = nullptr;

    QString m_folder;
    int m_driveIndex = -1;
    bool m_loaded = false;
    // The description and the chosen file as the window opened, to tell a change.
    QStringList m_asLoaded;
    [[nodiscard]] QStringList typed() const;
};
