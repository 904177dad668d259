// SPDX-License-Identifier: MIT
#include "support/strategygen.h"

#include "support/scriptgen.h"
#include "tests/support/vocabulary.h"

#include "korvax/korvax.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace scriptgen {

namespace {

// Writes a strategy of many scripts to disk: first a top-level file that loads the parts by name,
// then the parts, whose text comes from GenerateScript. PartName serves both the load commands and
// the names on disk, so the two agree. WriteFile records each path and size in the
// GeneratedStrategy being built. ScratchStrategy registers the vocabulary before it writes,
// because the generator draws its facts and actions from it.
std::string PartName(int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "part-%03d", n);
    return name;
}

void WriteFile(const std::filesystem::path &path, const std::string &text, GeneratedStrategy &out)
{
    // Binary mode keeps the generated mix of CR LF and LF as it is, so that the size added to
    // out.bytes is the size on disk.
    std::ofstream file(path, std::ios::binary);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!file)
        throw std::runtime_error("strategygen: cannot write " + path.string());
    out.files.push_back(path.string());
    out.bytes += text.size();
}

} // namespace

GeneratedStrategy WriteStrategy(const std::string &dir, std::size_t nMinBytes, int nFiles,
                                unsigned int nSeed, RuleSize size)
{
    if (nFiles < 1)
        throw std::invalid_argument("strategygen: at least one file");
    const std::filesystem::path base(dir);
    GeneratedStrategy out;

    std::string top = "; generated strategy: the top-level file\n";
    for (int i = 0; i < nFiles; ++i)
        top += "(load \"" + PartName(i) + "\")\n";
    // Over parts that are loaded already: parsed no more, loaded again.
    for (int i = 0; i + 1 < nFiles && i < 40; i += 2)
        top += "(load-random 45 \"" + PartName(i) + "\" 45 \"" + PartName(i + 1) + "\")\n";
    out.topLevel = (base / "main.per").string();
    WriteFile(out.topLevel, top, out);

    // The 1 makes up for the division rounding down: 100 bytes over 3 files gives 34 each, 102 in
    // all.
    const std::size_t each = nMinBytes / static_cast<std::size_t>(nFiles) + 1;
    for (int i = 0; i < nFiles; ++i) {
        std::string text = GenerateScript(each, nSeed + static_cast<unsigned int>(i), size);
        // Every tenth part also loads the next one, which is then parsed
        // before its own turn comes.
        if (i % 10 == 0 && i + 1 < nFiles)
            text += "\n(load \"" + PartName(i + 1) + "\")\n";
        WriteFile(base / (PartName(i) + ".per"), text, out);
    }
    return out;
}

ScratchStrategy::ScratchStrategy(const std::string &prefix, std::size_t nMinBytes, int nFiles)
    : scratch(prefix)
{
    korvaxtest::RegisterVocabulary();
    files = WriteStrategy(scratch.Dir().string(), nMinBytes, nFiles);
}

} // namespace scriptgen
