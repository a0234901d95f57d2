#pragma once
// CDevFoundPage: the wizard's second page, "Device search result and
// selection". Entering it starts a search on the device thread with the
// port page's choices; the search's status lines and the instruments found
// arrive as queued calls (CDevFoundRelay). When nothing was found the user
// is asked whether to search again. User-interface thread.

#include <QWizardPage>

#include <memory>
#include <vector>

#include "device/search/SearchSummary.h"
#include "gui/dialogs/wizard/DevFoundRelay.h"

class CDevSelectSheet;
class QLabel;
class QListWidget;
class QPlainTextEdit;

class CDevFoundPage : public QWizardPage {
    Q_OBJECT
public:
    static constexpr int kResourceId = 21031;
    static constexpr int kStatusText = 21023;
    static constexpr int kDeviceList = 21028;
    static constexpr int kInfoText = 21029;
    static constexpr int kRetryButton = 4;
    static constexpr int kCancelButton = 2;

    explicit CDevFoundPage(CDevSelectSheet& sheet);
    /// Cancels a running search (waiting for the device thread as Cancel does).
    ~CDevFoundPage() override;

    /// Empties the page and starts the search once the page is shown.
    void initializePage() override;
    /// Back: the instruments listed are deleted.
    void cleanupPage() override;
    /// Finish: the chosen instrument moves into the sheet.
    bool validatePage() override;
    /// The search has ended and an instrument is chosen.
    bool isComplete() const override;

    /// Cancels the running search: the device thread's jobs are cancelled
    /// and its later reports ignored. Nothing happens when none runs.
    void CancelSearch();
    bool Searching() const { return searching_; }

private:
    struct SListed {
        std::unique_ptr<Device::CZvDevice> driver;
        int port = 0;
    };

    void BuildControls();
    void StartSearch();
    void OnSearchEvent(int search, const Device::SSearchEvent& event);
    void OnDeviceFound(int search, SFoundDevice& found);
    void OnSearchEnded(int search);
    void AskRetry();
    /// The selected entry's row; -1 when none is selected.
    int SelectedRow() const;
    void ShowSelected();
    void SetSearching(bool searching);
    void UpdateButtons();
    void ClearFound();
    void SetStatus(const std::u16string& text);

    CDevSelectSheet& sheet_;
    QPlainTextEdit* status_;
    QLabel* listLabel_;
    QListWidget* list_;
    QLabel* infoLabel_;
    QPlainTextEdit* info_;
    std::vector<SListed> listed_;  // one per list entry, in list order
    Device::CSearchSummary summary_;
    int search_ = 0;  // the search whose reports count
    bool searching_ = false;
    CDevFoundRelay relay_;
};
