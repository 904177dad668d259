// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/results/generalpage.h"

#include "scrivet/analyzer/gamesettingfields.h"
#include "scrivet/analyzer/librarytext.h"
#include "scrivet/analyzer/results/prettyprintwriter.h"

#include "korvax/parser/parser.h"
#include "korvax/strategy/strategy.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These texts are both the labels on the page and the keys of m_values. The constructor and
// fillControls() share the constants so that the two cannot drift apart.
const QString kTopLevelFile = QStringLiteral("Top-level file:");
const QString kExpandBlocks = QStringLiteral("Expand conditional loading blocks:");
const QString kFiles = QStringLiteral("Files:");
const QString kConstants = QStringLiteral("Constants:");

// Turns a field label such as "Map size" into "Map size:". Both the creation and the filling of a
// game setting go through here, as the result is the key.
QString Labelled(const QString &label)
{
    return label + QLatin1Char(':');
}

} // namespace

// Lays out the page with empty value labels, one per key. fillControls() later changes only their
// text, so it can run again without building anything.
CAGeneralPage::CAGeneralPage(CAnalyzerHost &app, QWidget *parent)
    : CResultsPage(QStringLiteral("General"), app, parent)
{
    auto *top = new QGridLayout;
    addValue(top, 0, kTopLevelFile);

    auto *settingsBox = new QGroupBox(QStringLiteral("Game settings"), this);
    auto *settings = new QGridLayout(settingsBox);
    // One row per field, in the order of the table; fillControls() walks the same table, so a new
    // field needs no change on this page.
    const auto &fields = GameSettingFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        addValue(settings, int(i), Labelled(fields[i].label));

    auto *expandBlocks = new QGridLayout;
    addValue(expandBlocks, 0, kExpandBlocks);

    auto *statisticsBox = new QGroupBox(QStringLiteral("Overall statistics"), this);
    auto *statistics = new QGridLayout(statisticsBox);
    addValue(statistics, 0, kFiles);
    addValue(statistics, 1, kConstants);

    auto *prettyPrint = new QPushButton(QStringLiteral("Pretty Print..."), this);
    prettyPrint->setObjectName(QStringLiteral("prettyPrint"));
    connect(prettyPrint, &QPushButton::clicked, this, &CAGeneralPage::prettyPrint);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(settingsBox);
    layout->addLayout(expandBlocks);
    layout->addWidget(statisticsBox);
    layout->addWidget(prettyPrint, 0, Qt::AlignRight);
    layout->addStretch();
}

// Adds a caption and an empty value beside it and files the value under the caption. All the grids
// share one map, so a caption must be unique on the whole page: a second use would replace the
// first entry, and the first value would stay blank.
QLabel *CAGeneralPage::addValue(QGridLayout *layout, int row, const QString &label)
{
    auto *value = new QLabel(this);
    // Plain text keeps Qt from reading a name with angle brackets in it as rich text.
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(new QLabel(label, this), row, 0);
    layout->addWidget(value, row, 1);
    // The value column takes the spare width, so the captions keep to their own size.
    layout->setColumnStretch(1, 1);
    m_values.insert(label, value);
    return value;
}

// value() gives null for an unknown label without adding it to the map, and the result is then a
// null string.
QString CAGeneralPage::valueText(const QString &label) const
{
    const QLabel *value = m_values.value(label);
    return value ? value->text() : QString();
}

// operator[] adds a null pointer for a missing key, and setText() would then be called on null.
// Each key used here must therefore have been through addValue() in the constructor.
void CAGeneralPage::fillControls()
{
    m_values[kTopLevelFile]->setText(DisplayText(m_pStrategy->GetFilename()));
    const AI_GameSettings &settings = m_pStrategy->GetGameSettings();
    for (const CGameSettingField &field : GameSettingFields())
        m_values[Labelled(field.label)]->setText(GameSettingText(field, settings.*field.member));
    // Asked of the parser class, whereas the other values come from the strategy.
    m_values[kExpandBlocks]->setText(YesNoText(AI_CParser::IsExpandBlocks()));
    m_values[kFiles]->setText(QString::number(m_pStrategy->GetCommandLists().GetCount()));
    m_values[kConstants]->setText(QString::number(m_pStrategy->GetConstants().GetCount()));
}

// Prints the strategy as one object, where the Files page prints a single command list. For
// "main.per" the suggested name is "main.per.pp.per"; the other page uses ".ppf.per", so the two
// suggestions differ.
void CAGeneralPage::prettyPrint()
{
    PrettyPrintToChosenFile(m_app, this,
                            FromLibrary(m_pStrategy->GetFilename()) + QStringLiteral(".pp.per"),
                            *m_pStrategy);
}
