/*
 * Builds the about dialog from one or two sets of version information. ProgramGroup always shows
 * the program's description and product version. PackGroup is added only when a pack is given and
 * has version information. The two wrapped notes come from that pack in the same case, otherwise
 * from the program. The program icon fills the left column beside these rows, and the OK button
 * spans the bottom row.
 */
#include "gui/dialogs/settings/AboutDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "gui/kit/FileVersionInfo.h"
#include "gui/kit/ObjectNames.h"
#include "gui/kit/ShellIcon.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

constexpr int kDialogId = 100;
constexpr int kOkId = 1;

// The controls of one version set.
struct SVersionIds {
    int version;
    int release;
    int build;
};
// The control ids that NameControl gives to the version, release and build values of each group.
constexpr SVersionIds kProgramIds{111, 113, 114};
constexpr SVersionIds kPackIds{121, 122, 123};

QLabel* ValueLabel(const QString& text, int controlId, const QString& label)
{
    auto* value = new QLabel(text);
    // The values can be selected, so the user can copy a version number from the dialog.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    NameControl(value, controlId, label);
    return value;
}

// "Version: A.B", "Release: C", "Build: D" of the product version.
void AddVersionRows(QFormLayout* form, const CFileVersionInfo& info, const SVersionIds& ids)
{
    const CVersion& v = info.Fixed().productVersion;
    const QString version = QStringLiteral("%1.%2").arg(v.GetPart(0)).arg(v.GetPart(1));
    form->addRow(LoadString(StringId::aboutVersion),
                 ValueLabel(version, ids.version, LoadString(StringId::aboutVersion)));
    form->addRow(LoadString(StringId::aboutRelease),
                 ValueLabel(QString::number(v.GetPart(2)), ids.release, LoadString(StringId::aboutRelease)));
    form->addRow(LoadString(StringId::aboutBuild),
                 ValueLabel(QString::number(v.GetPart(3)), ids.build, LoadString(StringId::aboutBuild)));
}

QGroupBox* ProgramGroup(const CFileVersionInfo& program)
{
    auto* group = new QGroupBox(program.Text(NVersionText::fileDescription));
    NameControl(group, 120);
    auto* form = new QFormLayout(group);
    AddVersionRows(form, program, kProgramIds);
    return group;
}

QGroupBox* PackGroup(const CFileVersionInfo& pack)
{
    auto* group = new QGroupBox(LoadString(StringId::languagePack));
    auto* form = new QFormLayout(group);
    // A form row given only a widget spans both columns, so the pack's description stands above
    // its version rows without a label.
    form->addRow(ValueLabel(pack.Text(NVersionText::fileDescription), 124, LoadString(StringId::languagePack)));
    AddVersionRows(form, pack, kPackIds);
    return group;
}

QLabel* NoteLabel(const QString& text, int controlId)
{
    auto* note = new QLabel(text);
    note->setWordWrap(true);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    NameControl(note, controlId, text);
    return note;
}

}  // namespace

CAboutDlg::CAboutDlg(const CFileVersionInfo& program, const CFileVersionInfo* pack, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(LoadString(StringId::aboutCaption));
    NameWindow(this, kDialogId);
    // A null pack, or a pack without version information, gives no pack group and takes the notes
    // from the program.
    const bool packTexts = pack && pack->HasVersion();
    const CFileVersionInfo& notes = packTexts ? *pack : program;

    auto* picture = new QLabel;
    picture->setPixmap(ProgramIcon().pixmap(64, 64));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(LoadString(StringId::shellOk), QDialogButtonBox::AcceptRole);
    NameControl(ok, kOkId, ok->text());
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    // The picture spans rows 0 to 3 so it stays beside the groups and both notes, whether or not
    // row 1 holds a pack group.
    grid->addWidget(picture, 0, 0, 4, 1);
    grid->addWidget(ProgramGroup(program), 0, 1);
    if (packTexts) grid->addWidget(PackGroup(*pack), 1, 1);
    grid->addWidget(NoteLabel(notes.Text(NVersionText::comments), 115), 2, 1);
    grid->addWidget(NoteLabel(notes.Text(NVersionText::legalCopyright), 112), 3, 1);
    // The buttons take row 4 across both columns, below the picture as well.
    grid->addWidget(buttons, 4, 0, 1, 2);
    grid->setColumnMinimumWidth(1, 360);
    grid->setHorizontalSpacing(16);
    setWindowIcon(ProgramIcon());
}
