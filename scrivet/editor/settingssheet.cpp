// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/editor/settingssheet.h"

#include "scrivet/editor/editorswitches.h"

#include "scrivet/editor/charformat.h"
#include "scrivet/res/strings.h"
#include "scrivet/widgets/numberfield.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLocale>
#include <QValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace {

// The chosen size in twips: tenths of a point times two.
int TwipsOf(const QFont &font)
{
    // pointSizeF() is -1 for a font sized in pixels; QFontInfo then gives the point size of the
    // font actually matched.
    qreal points = font.pointSizeF();
    if (points <= 0)
        points = QFontInfo(font).pointSizeF();
    // Rounding comes before the doubling, so the result is a whole number of tenths: 10.5 pt gives
    // 105, then 210 twips.
    return int(std::lround(points * 10)) * 2;
}

// The face's style closest to the bold and italic wanted: the same slant
// first, then the nearest weight. Empty when the face lists no styles.
QString ClosestStyle(const QString &family, bool bold, bool italic)
{
    // Only two target weights, 700 and 400 on Qt's scale; a style in between is judged by its
    // distance from the one wanted.
    const int wanted = bold ? QFont::Bold : QFont::Normal;
    QString best;
    // Means nothing until best is set: the first style is taken whatever it scores, and later ones
    // have to beat it.
    int bestScore = 0;
    for (const QString &style : QFontDatabase::styles(family)) {
        // QFont::italic() counts an oblique style as slanted too.
        const QFont font = QFontDatabase::font(family, style, 10);
        // Weights stop at 1000, so 10000 for the wrong slant outweighs any difference in weight.
        // With bold italic wanted, "Bold" scores 10000 and "Italic" 300, so "Italic" wins over
        // "Bold".
        const int score = (font.italic() == italic ? 0 : 10000) + std::abs(font.weight() - wanted);
        // Of two equally close, the plainer name ("Book" before "Condensed").
        if (best.isEmpty() || score < bestScore || (score == bestScore && style.size() < best.size())) {
            best = style;
            bestScore = score;
        }
    }
    return best;
}

// The fixed-pitch face the chooser can show for a font: the face drawn when
// it has a fixed pitch, else the platform's monospace face, else the first
// fixed-pitch face installed.
QString FixedPitchFamily(const QFont &font)
{
    // QFontInfo names the face the system matched, which differs from font.family() when the
    // requested face is not installed.
    const QString drawn = QFontInfo(font).family();
    if (QFontDatabase::isFixedPitch(drawn))
        return drawn;
    const QString monospace = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    if (QFontDatabase::isFixedPitch(monospace))
        return monospace;
    for (const QString &family : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(family))
            return family;
    // With no fixed-pitch face installed at all, the drawn face is still a usable name to start
    // from.
    return drawn;
}

// Exactly the Bold weight: DemiBold (600) and Black (900) do not count. change() applies this one
// test to the style shown and to the font chosen, so the two can be compared.
bool IsBold(const QFont &font)
{
    return font.weight() == QFont::Bold;
}

// An effect the user left as the chooser showed it keeps the format's bit,
// even where the face drawn could not show it; one the user changed takes
// the chosen value.
unsigned Effect(unsigned effects, TokenFormat::Effect effect, bool shown, bool chosen)
{
    if (shown == chosen)
        return effects & effect;
    // Shown plain and chosen bold sets the bit; shown bold and chosen plain clears it.
    return chosen ? unsigned(effect) : 0u;
}

// The default for CFormatPage's m_chooseFont. It blocks until the dialog closes, and an empty
// result means the user cancelled.
std::optional<CFontChoice> RunFontChooser(QWidget *parent, const CFontChoice &initial)
{
    CFontChooserDlg dialog(initial, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace

// --- CFontChooserDlg ---------------------------------------------------------

CFontChooserDlg::CFontChooserDlg(const CFontChoice &initial, QWidget *parent)
    : QDialog(parent)
    , m_fontDialog(new QFontDialog(this))
    , m_colourButton(new QPushButton(QStringLiteral("Colour..."), this))
{
    setWindowTitle(QStringLiteral("Font"));
    setObjectName(QStringLiteral("fontChooser"));

    // Embedded as a plain widget; the fixed-pitch filter only takes effect
    // once a current font is set after the options.
    m_fontDialog->setWindowFlags(Qt::Widget);
    m_fontDialog->setSizeGripEnabled(false);
    // NoButtons because this dialog has its own OK and Cancel below the embedded one.
    m_fontDialog->setOptions(QFontDialog::NoButtons | QFontDialog::MonospacedFonts);
    m_fontDialog->setCurrentFont(initial.font);
    // The writing system is not for the user to choose here.
    for (QComboBox *combo : m_fontDialog->findChildren<QComboBox *>()) {
        // A label is tied to its combo box only as its buddy, so it is looked up that way and
        // hidden too; otherwise its caption would stay behind alone.
        combo->hide();
        for (QLabel *label : m_fontDialog->findChildren<QLabel *>())
            if (label->buddy() == combo)
                label->hide();
    }

    // The size box takes tenths of a point ("10.5"), not whole points only.
    for (QLineEdit *edit : m_fontDialog->findChildren<QLineEdit *>()) {
        // The size box is recognised by its whole-number validator. If no edit has one, m_sizeEdit
        // stays null and choice() keeps the size the font dialog reports.
        if (qobject_cast<const QIntValidator *>(edit->validator())) {
            auto *tenths = new QDoubleValidator(1, 512, 1, edit);
            tenths->setNotation(QDoubleValidator::StandardNotation);
            edit->setValidator(tenths);
            m_sizeEdit = edit;
            // Written in the user's locale because choice() parses it with the same locale; four
            // significant digits show 10.5 as "10.5" and 12 as "12" where the decimal sign is a
            // point. A font sized in pixels has no point size to show, so the box keeps its text.
            if (initial.font.pointSizeF() > 0)
                m_sizeEdit->setText(QLocale().toString(initial.font.pointSizeF(), 'g', 4));
        }
    }

    m_colourButton->setObjectName(QStringLiteral("colour"));
    // Push buttons in a dialog are auto-default, so with the focus here Enter would open the
    // colour dialog instead of accepting.
    m_colourButton->setAutoDefault(false);
    connect(m_colourButton, &QPushButton::clicked, this, &CFontChooserDlg::chooseColour);
    // Goes through the setter so that the swatch on the button is drawn from the start.
    setColour(initial.colour);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFontChooserDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CFontChooserDlg::reject);

    auto *colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(QStringLiteral("Colour:"), this));
    colourRow->addWidget(m_colourButton);
    colourRow->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fontDialog);
    layout->addLayout(colourRow);
    layout->addWidget(buttons);
}

// Combines the dialog's font with the size read from the box itself, since the box may hold a
// fraction of a point.
CFontChoice CFontChooserDlg::choice() const
{
    QFont font = m_fontDialog->currentFont();
    bool isNumber = false;
    const double points = m_sizeEdit ? QLocale().toDouble(m_sizeEdit->text(), &isNumber) : 0;
    // An empty box, text that is no number or a size below 1 leaves the font dialog's own size in
    // place. Otherwise the size is rounded to a tenth: 10.54 becomes 10.5.
    if (isNumber && points >= 1)
        font.setPointSizeF(std::round(points * 10) / 10);
    return {font, m_colour};
}

// The one place that sets m_colour, which keeps the button's swatch in step with what choice()
// returns.
void CFontChooserDlg::setColour(const QColor &colour)
{
    m_colour = colour;
    QPixmap swatch(24, 14);
    swatch.fill(colour);
    m_colourButton->setIcon(QIcon(swatch));
}

void CFontChooserDlg::chooseColour()
{
    // Cancelling the colour dialog yields an invalid colour, and the current one is then kept.
    const QColor colour = QColorDialog::getColor(m_colour, this);
    if (colour.isValid())
        setColour(colour);
}

// --- CEditorPage -------------------------------------------------------------

CEditorPage::CEditorPage(QWidget *parent)
    : CPropertyPage(QStringLiteral("Editor"), parent)
    , m_readOnly(new QCheckBox(QStringLiteral("Read-only"), this))
    , m_autoWordSelection(new QCheckBox(QStringLiteral("Auto word selection"), this))
    , m_wordWrap(new QCheckBox(QStringLiteral("Word wrap"), this))
    , m_tabSize(new QLineEdit(this))
{
    m_readOnly->setObjectName(QStringLiteral("readOnly"));
    m_autoWordSelection->setObjectName(QStringLiteral("autoWordSelection"));
    m_wordWrap->setObjectName(QStringLiteral("wordWrap"));
    m_tabSize->setObjectName(QStringLiteral("tabSize"));
    m_tabSize->setMaximumWidth(60);

    auto *layout = new QFormLayout(this);
    layout->addRow(m_readOnly);
    layout->addRow(m_autoWordSelection);
    layout->addRow(m_wordWrap);
    layout->addRow(QStringLiteral("Tab size"), m_tabSize);
}

// setOptions() only stores the copy; the controls take it over here, so options set after this do
// not show until the next fill.
void CEditorPage::fillControls()
{
    m_readOnly->setChecked(m_options.readOnly);
    m_autoWordSelection->setChecked(m_options.autoWordSelection);
    m_wordWrap->setChecked(m_options.wordWrap);
    m_tabSize->setText(QString::number(m_options.tabSize));
}

bool CEditorPage::storeControls()
{
    // Checked before anything is stored, so a refused tab size leaves m_options wholly unchanged,
    // check boxes included.
    const std::optional<int> tabSize = ReadWholeNumber(m_tabSize, 1, 32);
    if (!tabSize)
        return false;
    m_options.readOnly = m_readOnly->isChecked();
    m_options.autoWordSelection = m_autoWordSelection->isChecked();
    m_options.wordWrap = m_wordWrap->isChecked();
    m_options.tabSize = *tabSize;
    return true;
}

// --- CViewPage ---------------------------------------------------------------

CViewPage::CViewPage(QWidget *parent)
    : CPropertyPage(QStringLiteral("View"), parent)
{
    auto *layout = new QVBoxLayout(this);
    // One check box for each switch, appended in table order: box i belongs to switch i. The other
    // methods pair them by index alone, so the order and length of the table have to stay the same
    // while the page lives.
    for (const EditorSwitch &each : EditorSwitches()) {
        auto *box = new QCheckBox(MenuText(each.commandId), this);
        box->setToolTip(StatusPrompt(each.commandId));
        m_switches.append(box);
        layout->addWidget(box);
    }
    layout->addStretch();
}

void CViewPage::fillControls()
{
    const std::span<const EditorSwitch> switches = EditorSwitches();
    // Each switch's option is a pointer to a member of EditorOptions, so a new entry in the table
    // needs no change on this page.
    for (std::size_t i = 0; i < switches.size(); ++i)
        m_switches[qsizetype(i)]->setChecked(m_options.*switches[i].option);
}

bool CViewPage::storeControls()
{
    const std::span<const EditorSwitch> switches = EditorSwitches();
    for (std::size_t i = 0; i < switches.size(); ++i)
        m_options.*switches[i].option = m_switches[qsizetype(i)]->isChecked();
    // A check box cannot hold an invalid value, so there is nothing to refuse.
    return true;
}

// Copies only the members named by the switch table; everything else in options keeps the caller's
// value, which lets run() lay this page over the Editor page's result.
void CViewPage::storeInto(EditorOptions &options) const
{
    const std::span<const EditorSwitch> switches = EditorSwitches();
    for (std::size_t i = 0; i < switches.size(); ++i)
        options.*switches[i].option = m_options.*switches[i].option;
}

// --- CFormatPage -------------------------------------------------------------

CFormatPage::CFormatPage(QWidget *parent)
    : CPropertyPage(QStringLiteral("Format"), parent)
    , m_formats(DefaultTokenFormats())
    , m_chooseFont(RunFontChooser)
    , m_elements(new QListWidget(this))
    , m_description(new QLabel(Describe(DefaultTokenFormats()[feKeyword]), this))
    , m_sample(new QTextEdit(this))
{
    m_elements->setObjectName(QStringLiteral("elements"));
    m_description->setObjectName(QStringLiteral("description"));
    m_sample->setObjectName(QStringLiteral("sample"));
    m_sample->setReadOnly(true);
    // Display only: disabled as well as read-only, so the sample takes neither focus nor
    // selection.
    m_sample->setEnabled(false);
    m_sample->setFixedHeight(56);

    auto *change = new QPushButton(QStringLiteral("Change..."), this);
    change->setObjectName(QStringLiteral("change"));
    connect(change, &QPushButton::clicked, this, &CFormatPage::change);
    // Also fires for the row that fillControls() selects, which is how the first preview gets
    // drawn.
    connect(m_elements, &QListWidget::currentRowChanged, this, &CFormatPage::showPreview);

    auto *preview = new QVBoxLayout;
    preview->addWidget(m_description);
    preview->addSpacing(12);
    preview->addWidget(new QLabel(QStringLiteral("Sample"), this));
    preview->addWidget(m_sample);
    preview->addStretch();
    preview->addWidget(change, 0, Qt::AlignRight);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Element"), this), 0, 0);
    layout->addWidget(m_elements, 1, 0);
    layout->addLayout(preview, 1, 1);
    layout->setColumnStretch(1, 1);
}

QString CFormatPage::Describe(const TokenFormat &format)
{
    // Height is in twips, 20 to the point, and the division drops any fraction: 210 twips reads
    // "10 pt".
    QStringList pieces = {format.faceName, QStringLiteral("%1 pt").arg(format.height / 20)};
    const std::pair<TokenFormat::Effect, int> effects[] = {
        {TokenFormat::Bold, IDS_EFFECT_BOLD},
        {TokenFormat::Italic, IDS_EFFECT_ITALIC},
        {TokenFormat::Underline, IDS_EFFECT_UNDERLINE},
        {TokenFormat::StrikeOut, IDS_EFFECT_STRIKEOUT},
    };
    for (const auto &[effect, name] : effects)
        if (format.has(effect))
            pieces.append(ResourceString(name));
    return pieces.join(QStringLiteral(", "));
}

void CFormatPage::fillControls()
{
    // Rows are added in element order, so a row number serves directly as an index into m_formats.
    for (int element = 0; element < FormatElementCount; ++element)
        m_elements->addItem(ResourceString(FormatElementNameId(element)));
    m_elements->setCurrentRow(0);
}

void CFormatPage::showPreview()
{
    const int element = m_elements->currentRow();
    // The current row is -1 when nothing is selected, which must not reach the array.
    if (element < 0 || element >= FormatElementCount)
        return;
    const TokenFormat &format = m_formats[std::size_t(element)];
    m_description->setText(Describe(format));

    const QTextCharFormat charFormat = CharFormatOf(format);
    m_sample->clear();
    m_sample->document()->setDefaultFont(FontOf(format));
    m_sample->setCurrentCharFormat(charFormat);
    m_sample->setPlainText(QString());
    QTextCursor cursor(m_sample->document());
    // The sample text is the element's own name, inserted with the format given explicitly.
    cursor.insertText(m_elements->currentItem()->text(), charFormat);
}

// Edits m_formats in place, the page's own copy; the caller's formats change only when run()
// copies them back after OK.
void CFormatPage::change()
{
    const int element = m_elements->currentRow();
    if (element < 0 || element >= FormatElementCount)
        return;
    TokenFormat &format = m_formats[std::size_t(element)];
    // The chooser starts from the face actually drawn (a missing face has
    // fallen back to another; one the chooser cannot offer, to a fixed-pitch
    // one), in the style of that face that matches the element's bold and
    // italic, at the size in whole points.
    QFont initial = FontOf(format);
    const QString family = FixedPitchFamily(initial);
    initial.setFamily(family);
    const QString style =
        ClosestStyle(family, format.has(TokenFormat::Bold), format.has(TokenFormat::Italic));
    if (!style.isEmpty())
        initial.setStyleName(style);
    // setPointSize() needs a value above zero, so a height under 20 twips opens as 1 pt.
    initial.setPointSize(std::max(1, format.height / 20));
    // The style as the chooser first shows it, the baseline for Effect() below. Only its weight
    // and slant are read, so the size of 10 has no influence.
    const QFont shown = style.isEmpty() ? initial : QFontDatabase::font(family, style, 10);
    const bool shownBold = IsBold(shown);
    const bool shownItalic = shown.italic();
    // Nothing in m_formats has been touched up to here, so cancelling needs no undoing.
    const std::optional<CFontChoice> choice = m_chooseFont(this, {initial, ColourOf(format)});
    if (!choice)
        return;

    const QFont &font = choice->font;
    format.faceName = TokenFormat::cutFaceName(font.family());
    format.height = TwipsOf(font);
    // Bold and italic depend on what the face can show and so are compared with the baseline. For
    // a bold element in a face without a bold style, shown and chosen are both false and the Bold
    // bit survives. Underline and strike-out do not depend on the face's styles and are taken as
    // chosen.
    format.effects = Effect(format.effects, TokenFormat::Bold, shownBold, IsBold(font))
                     | Effect(format.effects, TokenFormat::Italic, shownItalic, font.italic())
                     | (font.underline() ? TokenFormat::Underline : 0u)
                     | (font.strikeOut() ? TokenFormat::StrikeOut : 0u);
    format.colour = TokenFormat::rgb(choice->colour.red(), choice->colour.green(),
                                     choice->colour.blue());
    // Face and size are common to all elements; effects and colour are left out of the loop so
    // that each keeps its own.
    for (TokenFormat &other : m_formats) {
        other.faceName = format.faceName;
        other.height = format.height;
    }
    // The selected row has not changed, so no signal would redraw the preview.
    showPreview();
}

// --- CSettingsSheet ----------------------------------------------------------

CSettingsSheet::CSettingsSheet(QWidget *parent)
    : CPropertySheet(ResourceString(IDS_SETTINGS), parent)
    , m_editor(new CEditorPage)
    , m_format(new CFormatPage)
    , m_view(new CViewPage)
{
    setObjectName(QStringLiteral("settingsSheet"));
    addPage(m_editor);
    addPage(m_format);
    addPage(m_view);
}

// Both option pages start from the same options, and each edits its own copy. The arguments are
// written only after the sheet is accepted.
bool CSettingsSheet::run(EditorOptions &options, TokenFormats &formats, QWidget *parent)
{
    CSettingsSheet sheet(parent);
    sheet.m_editor->setOptions(options);
    sheet.m_view->setOptions(options);
    sheet.m_format->setFormats(formats);
    if (sheet.exec() != QDialog::Accepted)
        return false;
    // The order matters: the Editor page's copy replaces the whole structure and still holds the
    // View switches as they were on opening. Storing the View page first would lose its changes.
    options = sheet.m_editor->options();
    sheet.m_view->storeInto(options);
    formats = sheet.m_format->formats();
    return true;
}
