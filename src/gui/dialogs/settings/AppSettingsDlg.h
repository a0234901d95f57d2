#pragma once
// CAppSettings: the dialog "Application Settings" (130): the user-interface
// language (the built-in one and every pack of the program's version), the
// date and time formats with an example, the working folder, the fast link
// of instrument transfers, the measurement archive (where it is, and
// whether every download is added to it) and the quality grading of
// objects by velocity (CGradingEditor). The caller stores what changed
// (CSonarklinkApp::RunSettingsDialog).
//
// The archive's location is shown without a password it may hold; left
// as shown, the stored text (with its password) stays.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <vector>

#include "data/Grading.h"
#include "gui/dialogs/settings/LanguagePack.h"

class CGradingEditor;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

/// One entry of the language list: its text and the "LanguageFile" value it
/// stands for.
struct SLanguageChoice {
    QString name;
    QString file;
};

/// The values the dialog shows and returns.
struct SAppSettingsValues {
    QString languageFile;
    int dateTimeFormat = 0;
    QString workingFolder;
    bool suggestFirstArrival = true;  ///< the waveform's suggested first arrival (AIC)
    bool fastLink = true;             ///< transfers at the instrument's fastest link ("FastLink")
    QString archiveLocation{};        ///< "ArchiveUrl" as stored: empty for the default file
    bool archiveDownloads = false;    ///< every download is added to the archive ("ArchiveDownloads")
};

/// Entry 0 the built-in language (string 60207, standing for
/// `programFile`), then each pack under its "InternalName" (its file name
/// when that is empty).
std::vector<SLanguageChoice> LanguageChoices(const QString& programFile, const std::vector<SLanguagePack>& packs);

class CAppSettings : public QDialog {
    Q_OBJECT
public:
    using CClock = std::function<std::int64_t()>;

    /// `languages` must hold at least the built-in entry; `now` gives the
    /// time of the example (seconds since 1970 UTC).
    CAppSettings(std::vector<SLanguageChoice> languages, SAppSettingsValues current, QWidget* parent = nullptr,
                 CClock now = {});

    /// The choice (valid after OK).
    const SAppSettingsValues& Chosen() const { return chosen_; }
    bool LanguageChanged() const { return chosen_.languageFile != current_.languageFile; }
    bool FormatChanged() const { return chosen_.dateTimeFormat != current_.dateTimeFormat; }
    bool FolderChanged() const { return chosen_.workingFolder != current_.workingFolder; }
    bool SuggestChanged() const { return chosen_.suggestFirstArrival != current_.suggestFirstArrival; }
    bool FastLinkChanged() const { return chosen_.fastLink != current_.fastLink; }
    bool ArchiveLocationChanged() const { return chosen_.archiveLocation != current_.archiveLocation; }
    bool ArchiveDownloadsChanged() const { return chosen_.archiveDownloads != current_.archiveDownloads; }

    /// The grading shown (the default bands, off, until set).
    void SetGrading(const TGradingTable& table);
    /// The grading chosen (valid after OK).
    const TGradingTable& ChosenGrading() const { return chosenGrading_; }
    bool GradingChanged() const { return chosenGrading_ != currentGrading_; }
    CGradingEditor& GradingEditor() const { return *grading_; }

    void accept() override;

private:
    void BuildControls();
    void SelectCurrent();
    void Reset();
    void BrowseFolder();
    void BrowseArchive();
    /// The location as the field shows it: without a password.
    QString ShownLocation() const;
    void RefreshExample();

    std::vector<SLanguageChoice> languages_;
    SAppSettingsValues current_;
    SAppSettingsValues chosen_;
    CClock now_;
    QComboBox* language_ = nullptr;
    QComboBox* dateFormat_ = nullptr;
    QComboBox* timeFormat_ = nullptr;
    QGroupBox* example_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QCheckBox* suggest_ = nullptr;
    QCheckBox* fastLink_ = nullptr;
    QLineEdit* archive_ = nullptr;
    QCheckBox* archiveDownloads_ = nullptr;
    CGradingEditor* grading_ = nullptr;
    TGradingTable currentGrading_;
    TGradingTable chosenGrading_;
};
