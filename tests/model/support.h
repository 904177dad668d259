// SPDX-License-Identifier: MIT
#ifndef KORVAX_TESTS_MODEL_SUPPORT_H
#define KORVAX_TESTS_MODEL_SUPPORT_H

// Probes that record being asked, executed, loaded and destroyed, and the
// built-in vocabulary, for the object model's tests.

#include "tests/support/results.h"
#include "tests/support/scratchdir.h"
#include "tests/support/vocabulary.h"

#include "korvax/model/model.h"
#include "korvax/symbols/symbols.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace model_test {

using Log = std::vector<std::string>;

// A condition with a fixed answer.
class ProbeCE : public AI_CCE {
public:
    ProbeCE(Log &log, std::string name, int answer)
        : m_log(log), m_name(std::move(name)), m_answer(answer)
    {
    }
    ~ProbeCE() override { m_log.push_back("destroy " + m_name); }
    int IsTrue() const override
    {
        m_log.push_back("ask " + m_name);
        return m_answer;
    }
    void PrettyPrint(std::ostream &os, int nLevel) const override
    {
        Offset(os, nLevel);
        os << "(" << m_name << ")";
    }

private:
    Log &m_log;
    std::string m_name;
    int m_answer;
};

// An action with a fixed result.
class ProbeAction : public AI_CAction {
public:
    ProbeAction(Log &log, std::string name, int result)
        : AI_CAction(0, nullptr), m_log(log), m_name(std::move(name)), m_result(result)
    {
    }
    ~ProbeAction() override { m_log.push_back("destroy " + m_name); }
    int Execute() override
    {
        m_log.push_back("execute " + m_name);
        return m_result;
    }

private:
    Log &m_log;
    std::string m_name;
    int m_result;
};

// A command with a given loading state and check result.
class ProbeCommand : public AI_CCommand {
public:
    ProbeCommand(Log &log, std::string name, int loaded = 0, int check = 1)
        : m_log(log), m_name(std::move(name)), m_loaded(loaded), m_check(check)
    {
    }
    ~ProbeCommand() override { m_log.push_back("destroy " + m_name); }
    int IsLoaded() const override
    {
        m_log.push_back("loaded? " + m_name);
        return m_loaded;
    }
    void Load() override { m_log.push_back("load " + m_name); }
    int Check() override
    {
        m_log.push_back("check " + m_name);
        return m_check;
    }
    void PrettyPrint(std::ostream &os, int nLevel) const override
    {
        Offset(os, nLevel);
        os << "(" << m_name << ")" << std::endl;
    }

private:
    Log &m_log;
    std::string m_name;
    int m_loaded;
    int m_check;
};

// The built-in vocabulary, registered once for the whole program.
class Vocabulary : public ::testing::Environment {
public:
    void SetUp() override { korvaxtest::RegisterVocabulary(); }
    void TearDown() override { AI_DeleteAll(); }
};

inline unsigned int Sym(const char *name)
{
    unsigned int id = AI_Symbol(name);
    EXPECT_NE(id, 0u) << name;
    return id;
}

inline std::string *Str(const char *text)
{
    return new std::string(text);
}

inline std::string Print(const AI_CObject &object, int level)
{
    return korvaxtest::Printed(object, level);
}

inline std::string Golden(const std::string &name)
{
    return korvaxtest::ReadFile(std::string(KORVAX_TEST_DATA) + "/model/golden/" + name);
}

// The smallest draw r for which trunc(r * (1/32767) * 100) is x.
int DrawFor(int x);

// Makes korvax::RandomDraw answer r until the next call (or the end of the scope).
class FixedDraw {
public:
    explicit FixedDraw(int r);
    ~FixedDraw();
};

} // namespace model_test

#endif
