// SPDX-License-Identifier: MIT
// The object model at scale: building and destroying a tree of one million
// expressions, in three shapes, and printing it.
//
//   rules: 250,000 rules, each a fact test and an action of two arguments
//   flat:  one fact test whose argument list holds every expression
//   deep:  one million nested conditions over a fact test (no expressions;
//          the depth the destruction and the printer must survive)
#include "korvax/model/model.h"
#include "korvax/symbols/symbols.h"
#include "tests/support/vocabulary.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace {

constexpr int kExpressions = 1000000;

unsigned int g_fact = 0, g_action = 0, g_param = 0;

AI_CCommandList *BuildRules(int expressions)
{
    auto *list = new AI_CCommandList;
    for (int i = 0; i < expressions / 4; ++i) {
        auto *factArgs = new AI_CExprList;
        factArgs->Add(new AI_CExpression(g_param));
        factArgs->Add(new AI_CExpression(i));
        auto *ces = new AI_CCEList;
        ces->Add(new AI_CTestCE(g_fact, factArgs));
        auto *actionArgs = new AI_CExprList;
        actionArgs->Add(new AI_CExpression(new std::string("rule text")));
        actionArgs->Add(new AI_CExpression(-i));
        auto *actions = new AI_CActionList;
        actions->Add(new AI_CAction(g_action, actionArgs));
        list->Add(new AI_CDefruleCommand(ces, actions));
    }
    return list;
}

AI_CObject *BuildFlat(int expressions)
{
    auto *args = new AI_CExprList;
    for (int i = 0; i < expressions; ++i)
        args->Add(new AI_CExpression(i));
    return new AI_CTestCE(g_fact, args);
}

AI_CObject *BuildDeep(int depth)
{
    AI_CCE *chain = new AI_CTestCE(g_fact, nullptr);
    for (int i = 0; i < depth; ++i)
        chain = new AI_COpCE(AI_COpCE::opNot, chain, nullptr);
    return chain;
}

AI_CObject *Build(int shape, int size)
{
    switch (shape) {
    case 0:
        return BuildRules(size);
    case 1:
        return BuildFlat(size);
    default:
        return BuildDeep(size);
    }
}

const char *ShapeName(int shape)
{
    return shape == 0 ? "rules" : shape == 1 ? "flat" : "deep";
}

void BM_Build(benchmark::State &state)
{
    const int shape = static_cast<int>(state.range(0));
    for (auto _ : state) {
        AI_CObject *tree = Build(shape, kExpressions);
        benchmark::DoNotOptimize(tree);
        state.PauseTiming();
        delete tree;
        state.ResumeTiming();
    }
    state.SetLabel(ShapeName(shape));
    state.SetItemsProcessed(state.iterations() * kExpressions);
}

void BM_Destroy(benchmark::State &state)
{
    const int shape = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        AI_CObject *tree = Build(shape, kExpressions);
        state.ResumeTiming();
        delete tree;
    }
    state.SetLabel(ShapeName(shape));
    state.SetItemsProcessed(state.iterations() * kExpressions);
}

// A stream that counts what it is given and keeps nothing.
class CountingBuffer : public std::streambuf {
public:
    std::size_t m_count = 0;

protected:
    int overflow(int c) override
    {
        ++m_count;
        return c;
    }
    std::streamsize xsputn(const char *, std::streamsize n) override
    {
        m_count += static_cast<std::size_t>(n);
        return n;
    }
};

// Printing the rules shape; every line ends with a flush, as in the files
// the editor writes.
void BM_PrettyPrintRules(benchmark::State &state)
{
    std::unique_ptr<AI_CObject> tree(BuildRules(kExpressions));
    std::size_t bytes = 0;
    for (auto _ : state) {
        CountingBuffer buffer;
        std::ostream os(&buffer);
        tree->PrettyPrint(os, 0);
        bytes = buffer.m_count;
    }
    state.SetItemsProcessed(state.iterations() * kExpressions);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

// Walking the rules shape: every object visited once.
void BM_WalkRules(benchmark::State &state)
{
    std::unique_ptr<AI_CObject> tree(BuildRules(kExpressions));
    for (auto _ : state) {
        std::size_t count = 0;
        AI_WalkTree(tree.get(), [&](AI_CObject *, int) {
            ++count;
            return 1;
        });
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kExpressions);
}

BENCHMARK(BM_Build)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Destroy)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrettyPrintRules)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkRules)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    korvaxtest::RegisterVocabulary();
    g_fact = AI_Symbol("food-amount");
    g_action = AI_Symbol("chat-to-all");
    g_param = AI_Symbol("greater-than");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    AI_DeleteAll();
    return 0;
}
