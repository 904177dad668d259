// SPDX-License-Identifier: MIT
#ifndef KORVAX_TESTS_SERVICE_FIXTURE_H
#define KORVAX_TESTS_SERVICE_FIXTURE_H

// A language service over a scratch directory, with the built-in vocabulary
// and what it publishes recorded.

#include "annotations.h"

#include "tests/support/scratchdir.h"
#include "tests/support/vocabulary.h"

#include "korvax/korvax.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace servicetest {

// One call of the publish callback: the version it was given and its whole list. A file's calls
// are kept in the order they came.
struct Published {
    int version;
    std::vector<korvax::service::Diagnostic> diagnostics;
};

class ServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { korvaxtest::RegisterVocabulary(); }

    void SetUp() override { Start(0); }

    // The callback writes through this into m_mutex and m_published, which are declared after
    // m_service and so destroyed before it; the service has to be gone by then.
    void TearDown() override { m_service.reset(); }

    void Start(int debounce, korvax::service::ProjectLoader loader = {})
    {
        // The old service goes first: its callback writes to the map that the next line clears
        // without taking the lock.
        m_service.reset();
        m_published.clear();
        korvax::service::ServiceOptions options;
        options.debounceMilliseconds = debounce;
        options.loadProject = std::move(loader);
        options.publish = [this](const std::string &file, int version,
                                 const std::vector<korvax::service::Diagnostic> &list) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_published[file].push_back({version, list});
        };
        m_service = std::make_unique<korvax::service::AI_CLanguageService>(std::move(options));
    }

    std::string Path(const std::string &name) const { return m_scratch.Path(name); }

    std::string Write(const std::string &name, const std::string &text)
    {
        return m_scratch.Write(name, text);
    }

    // Opens the marked script as name and waits for its analysis.
    Annotated Open(const std::string &marked, const std::string &name = "main.per")
    {
        Annotated a = Annotate(marked);
        m_service->Open(Path(name), a.text, 1);
        m_service->WaitIdle();
        return a;
    }

    // Returns a copy made under the lock, so a test can read it while the service publishes. Keys
    // are full paths; a name nothing was published for gives an empty list.
    std::vector<Published> PublishedFor(const std::string &name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_published[Path(name)];
    }

    // Has to stay above m_dir, which is initialised from it.
    const korvaxtest::ScratchDir m_scratch{"korvax-service-"};
    const std::filesystem::path m_dir = m_scratch.Dir();
    std::unique_ptr<korvax::service::AI_CLanguageService> m_service;
    std::mutex m_mutex;
    std::map<std::string, std::vector<Published>> m_published;
};

} // namespace servicetest

#endif
