#include "session/InstrumentFlows.h"

#include "data/SonarkDoc.h"
#include "session/Connection.h"
#include "session/DeviceCurves.h"
#include "device/lab/SonarkLabDevice.h"
#include "resources/StringTable.h"

namespace {

constexpr int kNotConnectedText = 1174;
constexpr int kDeleteQuestion = 1175;
constexpr int kDeleteDoneText = 1173;
constexpr int kDeleteFailedText = 1150;
constexpr int kResetQuestion = 1176;
constexpr int kResetFailedText = 1177;
constexpr int kResetDoneText = 1178;
constexpr int kDownloadFailedText = 1292;
constexpr int kNoObjectsText = 1293;
constexpr int kProgressStart = 50;
constexpr int kProgressEnd = 1000;

// Keeps the wait cursor for the length of a flow.
class CBusy {
public:
    explicit CBusy(IDocumentUi& ui) : ui_(ui) { ui_.SetBusy(true); }
    ~CBusy() { ui_.SetBusy(false); }
    CBusy(const CBusy&) = delete;
    CBusy& operator=(const CBusy&) = delete;

private:
    IDocumentUi& ui_;
};

}  // namespace

void CInstrumentFlows::CProgressRelay::OnProgress(int percent, int, int)
{
    if (ui_) ui_->SetProgress(percent * 10);
}

CInstrumentFlows::CInstrumentFlows(CSonarkConnection& connection, CSonarkDoc& doc, IDocumentUi& ui,
                                   IProgressUi* progress)
    : connection_(connection), doc_(doc), ui_(ui), progress_(progress), relay_(progress)
{
    doc_.SetInstrumentNameProvider([&connection] { return connection.GetInstrumentName(); });
}

CInstrumentFlows::~CInstrumentFlows()
{
    doc_.SetInstrumentNameProvider(nullptr);
}

void CInstrumentFlows::Message(int stringId, NMessageKind kind)
{
    ui_.ShowMessage(Strings::Load(stringId), kind);
}

NFlowResult CInstrumentFlows::Download(bool append)
{
    if (!append && !doc_.Close()) return NFlowResult::cancelled;
    const NFlowResult result = DownloadObjects(append);
    if (result != NFlowResult::notConnected) InstrumentCheck(checkClock | checkStructureNoDownload);
    return result;
}

bool CInstrumentFlows::TransferObjects(Device::CSonarkLabDevice& lab, std::vector<TSonarkObject>& objects)
{
    // The progress goes to our relay only when no one else listens already.
    const bool relayed = lab.SetCallback(&relay_);
    if (progress_) {
        progress_->ShowProgress(true);
        progress_->SetProgress(kProgressStart);
    }
    const bool ok = lab.DownloadAllObjects(objects);
    if (progress_) {
        progress_->SetProgress(kProgressEnd);
        progress_->ShowProgress(false);
    }
    if (relayed) lab.TakeCallback();
    return ok;
}

// On a Lab+ the curve slots are read as well. A download counts as done only
// when both the objects and the curves arrived: a failed object download is
// reported even when the curves came.
NFlowResult CInstrumentFlows::DownloadObjects(bool append)
{
    lastDownloadKept_ = false;
    if (!connection_.Connect(false)) return NFlowResult::notConnected;
    Device::CSonarkLabDevice* lab = connection_.GetLab();
    if (!lab) return NFlowResult::notConnected;
    CBusy busy(ui_);
    std::vector<TSonarkObject> objects;
    bool ok = TransferObjects(*lab, objects);
    if (doc_.IsExtended()) {
        std::vector<TConvCurve> curves;
        const Device::NCurveTransfer read = Device::ReadDeviceCurves(lab, doc_, ui_, curves);
        if (read == Device::NCurveTransfer::notLabPlus) connection_.Disconnect(false);
        ok = ok && read == Device::NCurveTransfer::done;
    }
    if (!ok) {
        Message(kDownloadFailedText, NMessageKind::Error);
        return NFlowResult::failed;
    }
    if (objects.empty()) {
        // Nothing kept: there is nothing to save and nothing to delete.
        Message(kNoObjectsText, NMessageKind::Information);
        return NFlowResult::noObjects;
    }
    // The project file's read version needs no setting here: project reading
    // takes the file's version as an argument.
    if (doc_.IsExtended()) doc_.SetDataVersion(CVersion(2, 0, 0, 0));
    bool needRefresh = false;
    lastDownloadKept_ = doc_.AddObjects(objects, append ? amAppend : amReplace, true, false, needRefresh);
    return lastDownloadKept_ ? NFlowResult::done : NFlowResult::cancelled;
}

NFlowResult CInstrumentFlows::DeleteAll()
{
    const bool connected = connection_.Connect(false);
    CBusy busy(ui_);
    Device::CSonarkLabDevice* lab = connection_.GetLab();
    if (!connected || !lab) {
        Message(kNotConnectedText, NMessageKind::Information);
        return NFlowResult::notConnected;
    }
    if (!silentDelete_ && ui_.AskYesNoCancel(Strings::Load(kDeleteQuestion)) != ynYes) return NFlowResult::cancelled;
    const bool ok = lab->DeleteAllObjects(false);
    Message(ok ? kDeleteDoneText : kDeleteFailedText, ok ? NMessageKind::Information : NMessageKind::Error);
    InstrumentCheck(checkClock);
    return ok ? NFlowResult::done : NFlowResult::failed;
}

NFlowResult CInstrumentFlows::ResetCounter()
{
    const bool connected = connection_.Connect(false);
    CBusy busy(ui_);
    if (!connected || !connection_.GetLab()) {
        Message(kNotConnectedText, NMessageKind::Information);
        return NFlowResult::notConnected;
    }
    if (ui_.AskYesNoCancel(Strings::Load(kResetQuestion)) != ynYes) return NFlowResult::cancelled;
    InstrumentCheck(checkClock | checkStructure);
    // The check may have replaced or dropped the driver.
    Device::CSonarkLabDevice* lab = connection_.GetLab();
    TSonarkSettings record;
    bool ok = lab && lab->ReadSettings(record);
    if (ok) {
        record.SetObjectCounter(1);
        ok = lab->WriteSettings(record);
    }
    if (!ok) {
        Message(kResetFailedText, NMessageKind::Error);
        return NFlowResult::failed;
    }
    doc_.counterReset = true;
    Message(kResetDoneText, NMessageKind::Information);
    return NFlowResult::done;
}
