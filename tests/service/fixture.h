#ifndef KORVAX_TESTS_SERVICE_FIXTURE_H
#define KORVAX_TESTS_SERVICE_FIXTURE_H

// A language service over a scratch directory, with the built-in vocabulary
// and what it publishes recorded.

#include "annotations.h"

#include "korvax/korvax.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

namespace servicetest {

struct Published {
    int version;
    std::vector<korvax::service::Diagnostic> diagnostics;
};

class ServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        AI_AddFacts();
        AI_AddActions();
        AI_AddDefines();
        AI_AddParams();
    }

    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() /
                ("korvax-service-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        Start(0);
    }

    void TearDown() override
    {
        m_service.reset();
        std::filesystem::remove_all(m_dir);
    }

    void Start(int debounce, korvax::service::ProjectLoader loader = {})
    {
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

    std::string Path(const std::string &name) const { return (m_dir / name).string(); }

    std::string Write(const std::string &name, const std::string &text)
    {
        std::filesystem::create_directories((m_dir / name).parent_path());
        std::ofstream(m_dir / name, std::ios::binary) << text;
        return Path(name);
    }

    // Opens the marked script as name and waits for its analysis.
    Annotated Open(const std::string &marked, const std::string &name = "main.per")
    {
        Annotated a = Annotate(marked);
        m_service->Open(Path(name), a.text, 1);
        m_service->WaitIdle();
        return a;
    }

    std::vector<Published> PublishedFor(const std::string &name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_published[Path(name)];
    }

    std::filesystem::path m_dir;
    std::unique_ptr<korvax::service::AI_CLanguageService> m_service;
    std::mutex m_mutex;
    std::map<std::string, std::vector<Published>> m_published;
};

} // namespace servicetest

#endif
