#pragma once
// CAboutDlg: the dialog "About Sonarklink" (100) with two sets of version
// information: the program's (controls 111, 113, 114 under the group 120
// titled with its description), and the language pack's when one supplies
// the texts (controls 124, 121, 122, 123). Comments (115) and the legal
// notice (112) are the pack's when it has version information, else the
// program's.

#include <QDialog>

class CFileVersionInfo;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    /// `pack`: the language pack in use, null for the built-in language.
    CAboutDlg(const CFileVersionInfo& program, const CFileVersionInfo* pack, QWidget* parent = nullptr);
};
