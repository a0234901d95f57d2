// The result page's callback: reports made on another thread arrive on the
// user-interface thread in order, stamped with the search they belong to;
// an instrument that does not answer again arrives as a bad connection; a
// report for a page that is gone is dropped with the instrument in it.
#include <gtest/gtest.h>

#include <QObject>
#include <QTest>
#include <memory>
#include <thread>
#include <vector>

#include "device/ZvDevice.h"
#include "gui/dialogs/wizard/DevFoundRelay.h"

namespace {

// A driver that counts its deletion and never answers (it has no port).
class CountedDriver : public Device::CZvDevice {
public:
    explicit CountedDriver(int& deleted)
        : CZvDevice(Device::typeSonarkLab, Device::portSerial, u"Test", 0), deleted_(deleted)
    {
    }
    ~CountedDriver() override { ++deleted_; }
    std::unique_ptr<CZvDevice> CreateInstance() const override { return std::make_unique<CountedDriver>(deleted_); }
    bool Identify(Device::SDeviceInfo&) override { return false; }
    std::u16string GetInfoText() override { return {}; }
    std::u16string GetSerialNumber() const override { return {}; }
    bool GetVersions(std::vector<Device::SComponentVersion>&) override { return false; }

private:
    int& deleted_;
};

struct Received {
    std::vector<std::pair<int, Device::NSearchStep>> events;
    std::vector<std::pair<int, bool>> found;  // search, identified
    std::vector<int> ended;
    std::vector<std::thread::id> threads;
    std::vector<std::unique_ptr<Device::CZvDevice>> drivers;
};

CDevFoundRelay::SHandlers Recording(Received& r)
{
    return {[&r](int search, const Device::SSearchEvent& e) {
                r.events.emplace_back(search, e.step);
                r.threads.push_back(std::this_thread::get_id());
            },
            [&r](int search, SFoundDevice& f) {
                r.found.emplace_back(search, f.identified);
                r.drivers.push_back(std::move(f.driver));
                r.threads.push_back(std::this_thread::get_id());
            },
            [&r](int search) {
                r.ended.push_back(search);
                r.threads.push_back(std::this_thread::get_id());
            }};
}

Device::SSearchEvent Event(Device::NSearchStep step)
{
    Device::SSearchEvent e;
    e.port = 3;
    e.step = step;
    return e;
}

TEST(DevFoundRelay, ReportsArriveInOrderOnTheUserInterfaceThreadStampedWithTheirSearch)
{
    QObject page;
    Received r;
    int deleted = 0;
    CDevFoundRelay relay(&page, Recording(r));
    const int first = relay.NextSearch();
    std::thread device([&] {
        relay.OnSearchEvent(Event(Device::NSearchStep::trying));
        relay.OnSearchEvent(Event(Device::NSearchStep::found));
        relay.OnDeviceFound(std::make_unique<CountedDriver>(deleted));
    });
    device.join();
    const int second = relay.NextSearch();
    std::thread later([&] { relay.OnDeviceFound(nullptr); });
    later.join();
    EXPECT_TRUE(r.events.empty());  // nothing runs before the event loop does
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.ended.size() == 1; }));
    EXPECT_EQ(r.events, (std::vector<std::pair<int, Device::NSearchStep>>{{first, Device::NSearchStep::trying},
                                                                          {first, Device::NSearchStep::found}}));
    // The driver has no port: it cannot answer again, a bad connection.
    EXPECT_EQ(r.found, (std::vector<std::pair<int, bool>>{{first, false}}));
    ASSERT_EQ(r.drivers.size(), 1u);
    EXPECT_NE(r.drivers.front(), nullptr);
    EXPECT_EQ(r.ended, std::vector<int>{second});
    for (const std::thread::id id : r.threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(deleted, 0);
}

TEST(DevFoundRelay, AnInstrumentReportedToAPageThatIsGoneIsDeleted)
{
    Received r;
    int deleted = 0;
    {
        auto page = std::make_unique<QObject>();
        CDevFoundRelay relay(page.get(), Recording(r));
        relay.OnDeviceFound(std::make_unique<CountedDriver>(deleted));  // queued for the page
        page.reset();
        EXPECT_EQ(deleted, 1);
        QObject other;
        CDevFoundRelay detached(&other, Recording(r));
        detached.Detach();
        detached.OnDeviceFound(std::make_unique<CountedDriver>(deleted));
        EXPECT_EQ(deleted, 2);
    }
    QTest::qWait(0);
    EXPECT_TRUE(r.found.empty());
}

}  // namespace
