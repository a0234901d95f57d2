#pragma once
// Where a test's archive lives: a fresh SQLite file in a folder of its own,
// or a fresh database on the tests' own PostgreSQL server
// (support/PostgresServer.h). Tests written against this run on both
// engines.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive/Archive.h"
#include "archive/ArchiveLocation.h"
#include "base/Text.h"
#include "support/PostgresServer.h"
#include "support/TempDir.h"

namespace archivetest {

inline const char* EngineName(Archive::NEngine engine)
{
    return engine == Archive::NEngine::sqlite ? "SQLite" : "PostgreSQL";
}

class CTestArchive {
public:
    explicit CTestArchive(Archive::NEngine engine);

    Archive::NEngine Engine() const { return location_.engine; }
    const Archive::SArchiveLocation& Location() const { return location_; }
    const testsupport::TempDir& Folder() const { return folder_; }

    /// The archive opened; a failed open fails the test (null then).
    std::unique_ptr<Archive::CArchive> Open(const Archive::SArchiveOptions& options = {}) const
    {
        Archive::SArchiveError error;
        auto archive = Archive::CArchive::Open(location_, options, error);
        EXPECT_TRUE(archive) << Text::ToUtf8(error.message);
        return archive;
    }

private:
    testsupport::TempDir folder_;
    Archive::SArchiveLocation location_;
};

inline CTestArchive::CTestArchive(Archive::NEngine engine)
{
    if (engine == Archive::NEngine::postgresql) {
        location_ = testsupport::CPostgresServer::Shared().NewDatabase();
        return;
    }
    location_.engine = engine;
    location_.file = folder_.Path() / "archive.sqlite";
}

/// The engines every behaviour is tested on.
inline std::vector<Archive::NEngine> TestedEngines()
{
    return {Archive::NEngine::sqlite, Archive::NEngine::postgresql};
}

}  // namespace archivetest
