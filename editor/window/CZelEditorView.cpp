/*
 * Shows one document's questions as a grid of rows above a scrolling editing pane, whose text
 * regions show and edit the selected question. A selection change goes through OnSelectionChanged
 * to ShowQuestion, which reads the whole question from the document and fills each region. When
 * the database cannot be read, a wait note takes the regions' place and a single-shot timer
 * retries. Typed text reaches StoreRegion and StoreText, which copy the shown question into the
 * document's changed set before storing. A refused text is put back by a queued call that also
 * shows a message. The showing_ flag must be set around every fill made by code, so the widgets'
 * change signals are not taken as edits. Row commands change the document, reset the model and
 * tell the other views through UpdateAllViews.
 */
#include "editor/window/CZelEditorView.h"

#include "db/ListCellReads.h"
#include "db/ReadSnapshot.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/document/EditorDocPort.h"
#include "editor/document/GridRows.h"
#include "editor/document/QuestionGridModel.h"
#include "editor/document/QuestionRegions.h"
#include "editor/document/RowClipboard.h"
#include "editor/window/CBrowserPage.h"
#include "editor/window/CMainFrame.h"
#include "editor/window/CWorkspaceBar.h"
#include "editor/window/CZelEditorApp.h"
#include "platform/CSoundPlayer.h"
#include "platform/ControlIds.h"
#include "platform/FileDialogs.h"
#include "platform/FontSubstitution.h"
#include "platform/InputMethodSwitch.h"
#include "platform/Trace.h"
#include "platform/ZelVorbis.h"
#include "tools/HeadOnlyField.h"
#include "tools/LongValueHead.h"
#include "tools/PasteGatedLineEdit.h"
#include "tools/PasteGatedTextEdit.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace QuestionRegions;

namespace {

// The text regions in the order they are built, filled and cleared. Each region id is also its
// widget's control id and its key in regions_, controls_ and shownTexts_.
const int kTextRegions[] = {kAnswer, kPronounce, kQuestion, kHint, kDescription, kVoiceFile, kQuestionVoiceFile, kUrl};

// The pane's form: its controls stand at fixed distances from its bottom edge.
constexpr int kPaneWidth = 400;
// LayoutPane places controls up to 345 pixels above the pane's bottom edge, so a pane shorter than
// this would put its top controls at negative y; that is why the pane scrolls instead of
// shrinking.
constexpr int kPaneHeight = 350;
// Below this the pane is no use even scrolled.
constexpr int kLeastPaneHeight = 80;
// The rows the grid shows at least before the pane gets room, until the maker moves the split.
constexpr int kLeastGridRows = 6;
// Settings section and key under which the splitter state is saved by SaveBlob and read back by
// LoadBlob.
const QString kLayoutSection = QStringLiteral("ZelEditor\\Settings");
const QString kSplitterKey = QStringLiteral("QuestionViewSplitter");

// These three regions get plain text edits that keep line breaks; all others are single-line
// edits. Every qobject_cast pair below relies on this split.
bool IsMultiLine(int region)
{
    return region == kQuestion || region == kHint || region == kDescription;
}

} // namespace

// Shown as placeholder and tooltip in each region while the database stays unreadable.
const QString CZelEditorView::kDatabaseWaitNote =
    QStringLiteral("他のプログラムがデータベースを使用中です。使用が終わりしだい表示します...");

// Order matters here: the model must exist before BuildControls gives it to the grid, and
// ConnectRegions needs the regions that BuildControls made.
CZelEditorView::CZelEditorView(std::shared_ptr<CZelEditorDoc> doc, QWidget *parent)
    : QWidget(parent), doc_(std::move(doc))
{
    // ShowDatabaseWait starts this timer after each failed read, so ShowQuestion is retried once
    // per interval until a read succeeds. The waitsForDatabase_ check makes a timeout arriving
    // after a successful show do nothing.
    databaseRetry_ = new QTimer(this);
    databaseRetry_->setSingleShot(true);
    databaseRetry_->setInterval(kRetryIntervalMsec);
    connect(databaseRetry_, &QTimer::timeout, this, [this] {
        if (waitsForDatabase_)
            ShowQuestion();
    });
    // The pane scrolls: a low window keeps a few rows of the grid and a part of the pane.
    setMinimumSize(kPaneWidth, 2 * kLeastPaneHeight);
    model_ = new QuestionGridModel(*doc_, this);
    BuildControls();
    ConnectRegions();
    connect(doc_.get(), &CZelEditorDoc::DocumentChanged, this, &CZelEditorView::OnDocumentChanged);
    connect(doc_.get(), &CZelEditorDoc::TitleChanged, this, &CZelEditorView::TitleMayHaveChanged);
    // The split the maker chose last; until there is one, the split follows the window.
    splitChosen_ = splitter_->restoreState(CZelEditorApp::Instance()->LoadBlob(kLayoutSection, kSplitterKey));
    // Any drag counts as a choice: DefaultSplit stops being applied, and the destructor saves the
    // split.
    connect(splitter_, &QSplitter::splitterMoved, this, [this] { splitChosen_ = true; });
    // Selecting row 0 emits selectionChanged, so OnSelectionChanged fills the pane. On an empty
    // grid, SelectRow clears the selection and calls OnSelectionChanged itself.
    SelectRow(0);
    // Starts on the hint page, which hides the description region.
    ShowTabPage(0);
    // The window's focus starts on the grid, its first control.
    setFocusProxy(grid_);
}

// Saves the split only when it came from the settings or the maker moved it. The null check covers
// a view outliving the application object.
CZelEditorView::~CZelEditorView()
{
    CZelEditorApp *app = CZelEditorApp::Instance();
    if (app && splitChosen_)
        app->SaveBlob(kLayoutSection, kSplitterKey, splitter_->saveState());
}

void CZelEditorView::BuildControls()
{
    // The grid and the editing pane share the window by a splitter the maker moves; the
    // pane keeps its layout at its full height and scrolls when given less.
    splitter_ = new QSplitter(Qt::Vertical, this);
    // Keeps each side at no less than its minimum height (80 for the pane) instead of letting a
    // drag hide it.
    splitter_->setChildrenCollapsible(false);
    grid_ = new QTableView(splitter_);
    ControlIds::Assign(grid_, 1044);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The grid is only for choosing rows; all editing happens in the pane's regions.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(false);
    grid_->verticalHeader()->hide();
    // DefaultSplit counts rows in this section size, the font's height plus 4.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid_->horizontalHeader()->setSectionsClickable(true);
    // The widths of the form, or what the ids and times need in this font.
    const QFontMetrics metrics = grid_->fontMetrics();
    // At least 60 pixels, or the width of the sample id text plus 12 when this font needs more.
    grid_->setColumnWidth(0, qMax(60, metrics.horizontalAdvance(QStringLiteral("NEW 0000000*")) + 12));
    for (int c = 1; c < kColumnCount; ++c)
        grid_->setColumnWidth(c, 100);
    // The two time columns, 7 and 8, share one width: at least 100, or the sample time text plus
    // 12.
    const int timeWidth = qMax(100, metrics.horizontalAdvance(QStringLiteral("0000-00-00(水) 00:00:00")) + 12);
    grid_->setColumnWidth(7, timeWidth);
    grid_->setColumnWidth(8, timeWidth);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_->installEventFilter(this);
    // Every selection change reaches OnSelectionChanged, which refills the pane only when the
    // first selected row differs.
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CZelEditorView::OnSelectionChanged);
    // A header click does not sort at once: SortCommand asks first, because sorting saves the
    // document.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &CZelEditorView::SortCommand);
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("挿入(&I)"), this, &CZelEditorView::InsertRowCommand);
        menu.addAction(QStringLiteral("削除(&D)..."), this, &CZelEditorView::DeleteRowsCommand);
        menu.addSeparator();
        menu.addAction(QStringLiteral("コピー(&C)"), this, &CZelEditorView::CopyRowsCommand);
        // Checked each time the menu opens, so the item is enabled only while the clipboard holds
        // text that IsPastableText accepts.
        menu.addAction(QStringLiteral("貼り付け(&P)"), this, &CZelEditorView::PasteRowsCommand)
            ->setEnabled(RowClipboard::IsPastableText(QGuiApplication::clipboard()->text()));
        menu.addSeparator();
        menu.addAction(QStringLiteral("インポート(&I)..."), this, &CZelEditorView::ImportCommand);
        menu.addAction(QStringLiteral("エクスポート(&E)..."), this, &CZelEditorView::ExportCommand);
        menu.exec(grid_->viewport()->mapToGlobal(pos));
    });

    // widgetResizable lets the pane grow with the scroll area. Its 400×350 minimum keeps it from
    // shrinking, so scroll bars appear instead.
    auto *scroll = new QScrollArea(splitter_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    pane_ = new QWidget;
    pane_->setMinimumSize(kPaneWidth, kPaneHeight);
    pane_->installEventFilter(this); // lays the pane out as it is resized
    scroll->setWidget(pane_);
    scroll->setMinimumHeight(kLeastPaneHeight);
    splitter_->addWidget(grid_);
    splitter_->addWidget(scroll);
    // The grid takes any change in height. resizeEvent overrides this with setSizes until a split
    // has been chosen.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);

    // Both helpers record the control in controls_ under its id; LayoutPane and SetRegionsEnabled
    // look controls up there with at(), which throws for an id never recorded.
    auto label = [this](int id, const QString &text) {
        auto *l = new QLabel(text, pane_);
        ControlIds::Assign(l, id);
        controls_[id] = l;
        return l;
    };
    auto button = [this](int id, const QString &text) {
        auto *b = new QPushButton(text, pane_);
        ControlIds::Assign(b, id);
        controls_[id] = b;
        return b;
    };
    for (int region : kTextRegions) {
        QWidget *w = nullptr;
        // Each paste in a region first goes to AdmitPaste, which decides whether the widget's own
        // paste goes ahead.
        auto gate = [this, region](const QString &pasted) { return AdmitPaste(region, pasted); };
        if (IsMultiLine(region)) {
            auto *edit = new PasteGatedTextEdit(pane_);
            // Tab moves the focus on instead of typing a tab character into the question, hint or
            // description.
            edit->setTabChangesFocus(true);
            edit->SetPasteGate(gate);
            w = edit;
        } else {
            auto *line = new PasteGatedLineEdit(pane_);
            line->SetPasteGate(gate);
            w = line;
        }
        ControlIds::Assign(w, region);
        // The view's eventFilter sees each region's focus and key events: focus picks
        // patternRegion_ and the input method, and keys drive row and item moves and head-only
        // clearing.
        w->installEventFilter(this);
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w, region](const QPoint &pos) { ShowRegionMenu(region, w->mapToGlobal(pos)); });
        regions_[region] = w;
        controls_[region] = w;
    }
    // Only the pronunciation region gets this substituted font, at 15 pixels.
    QFont regionFont(FontSubstitution::Resolve(QStringLiteral("Lucida Sans Unicode")));
    regionFont.setPixelSize(15);
    Region(kPronounce)->setFont(regionFont);

    QLabel *answerLabel = label(1052, QStringLiteral("正解文(&A) ：覚えたい単語や文章など"));
    answerLabel->setBuddy(Region(kAnswer));
    label(1058, QStringLiteral("発音記号(&P)"))->setBuddy(Region(kPronounce));
    // Shows the current item index, counted from 1; ShowQuestion rewrites it.
    itemLabel_ = label(1060, QStringLiteral("[1]"));
    label(1053, QStringLiteral("問題文(&Q)  [改行：Shift+Enter]"))->setBuddy(Region(kQuestion));
    label(1054, QStringLiteral("音声ファイル(&W)"))->setBuddy(Region(kVoiceFile));
    label(1056, QStringLiteral("音声ファイル2(&V)"))->setBuddy(Region(kQuestionVoiceFile));
    label(1084, QStringLiteral("&URL"))->setBuddy(Region(kUrl));

    // Two 20×10 arrow buttons stacked in a 20×20 container, which LayoutPane places under id 1061.
    auto *updown = new QWidget(pane_);
    ControlIds::Assign(updown, 1061);
    controls_[1061] = updown;
    auto *up = new QToolButton(updown);
    up->setArrowType(Qt::UpArrow);
    up->setGeometry(0, 0, 20, 10);
    auto *down = new QToolButton(updown);
    down->setArrowType(Qt::DownArrow);
    down->setGeometry(0, 10, 20, 10);
    // The up arrow calls StepItem(+1), which lowers itemIndex_; the down arrow raises it.
    connect(up, &QToolButton::clicked, this, [this] { StepItem(+1); });
    connect(down, &QToolButton::clicked, this, [this] { StepItem(-1); });

    // The F7 button looks up the answer text with the dictionary chosen in the 1071 list; the F8
    // button looks up the question text with the 1072 list.
    connect(button(1043, QStringLiteral("Web辞書(F7)")), &QPushButton::clicked, this, [this] { OpenWebDictionary(1071); });
    connect(button(1042, QStringLiteral("Web辞書(F8)")), &QPushButton::clicked, this, [this] { OpenWebDictionary(1072); });
    answerDicts_ = new QComboBox(pane_);
    questionDicts_ = new QComboBox(pane_);
    ControlIds::Assign(answerDicts_, 1071);
    ControlIds::Assign(questionDicts_, 1072);
    controls_[1071] = answerDicts_;
    controls_[1072] = questionDicts_;
    const WebDictList &dicts = CZelEditorApp::Instance()->WebDicts();
    // Each item keeps its entry's index in WebDicts as data, so sorting the lists by title keeps
    // the link. Entries of any other kind go into neither list.
    for (int i = 0; i < dicts.Count(); ++i) {
        if (dicts.At(i).kind == WebDictEntry::KindEj)
            answerDicts_->addItem(dicts.At(i).title, i);
        else if (dicts.At(i).kind == WebDictEntry::KindJe)
            questionDicts_->addItem(dicts.At(i).title, i);
    }
    answerDicts_->model()->sort(0);
    questionDicts_->model()->sort(0);
    // On a list with no entries the current index stays -1, and OpenWebDictionary then returns
    // without doing anything.
    answerDicts_->setCurrentIndex(0);
    questionDicts_->setCurrentIndex(0);

    tabs_ = new QTabBar(pane_);
    ControlIds::Assign(tabs_, 1055);
    controls_[1055] = tabs_;
    tabs_->addTab(QStringLiteral("ヒント(&H)"));
    tabs_->addTab(QStringLiteral("解説文(&D)"));
    // The tabs never take focus; keys reach the pages through AccessKeyAction and the labels'
    // shortcuts.
    tabs_->setFocusPolicy(Qt::NoFocus);
    connect(tabs_, &QTabBar::currentChanged, this, &CZelEditorView::ShowTabPage);

    connect(button(1073, QStringLiteral("参照(&B)")), &QPushButton::clicked, this, [this] { ChooseVoiceFile(kVoiceFile); });
    connect(button(1075, QStringLiteral("再生")), &QPushButton::clicked, this, [this] { PlayVoiceFile(kVoiceFile); });
    connect(button(1074, QStringLiteral("参照(&C)")), &QPushButton::clicked, this,
            [this] { ChooseVoiceFile(kQuestionVoiceFile); });
    connect(button(1076, QStringLiteral("再生")), &QPushButton::clicked, this, [this] { PlayVoiceFile(kQuestionVoiceFile); });
}

// Each region's textChanged goes to StoreRegion with that region's id. Text set while showing_ is
// true is ignored there.
void CZelEditorView::ConnectRegions()
{
    for (const auto &[region, w] : regions_) {
        const int id = region;
        if (auto *line = qobject_cast<QLineEdit *>(w))
            connect(line, &QLineEdit::textChanged, this, [this, id] { StoreRegion(id); });
        else if (auto *edit = qobject_cast<QPlainTextEdit *>(w))
            connect(edit, &QPlainTextEdit::textChanged, this, [this, id] { StoreRegion(id); });
    }
}

// Returns nullptr for an id that is not a region. Most callers use the pointer without checking,
// so they must pass a region from kTextRegions.
QWidget *CZelEditorView::Region(int region) const
{
    auto it = regions_.find(region);
    return it == regions_.end() ? nullptr : it->second;
}

// ShownRegionText picks the text for this region and the current item. A whole value is made
// editable, and the widget's own text is recorded as shown. Otherwise HeadOnlyField shows a head
// of value.text, the region is marked head-only, and shownTexts_ keeps value.text itself.
void CZelEditorView::ShowRegionText(int region, const zdb3::Question &question)
{
    QWidget *w = Region(region);
    const RegionShown value = ShownRegionText(question, region, itemIndex_);
    if (value.whole) {
        if (auto *line = qobject_cast<QLineEdit *>(w)) {
            line->setText(value.text);
            line->setReadOnly(false);
        } else if (auto *edit = qobject_cast<QPlainTextEdit *>(w)) {
            edit->setPlainText(value.text);
            edit->setReadOnly(false);
        }
        w->setToolTip(QString());
        headOnly_.erase(region);
        // As the widget holds it: it may have turned a lone CR into a line break.
        shownTexts_[region] = RegionContent(region);
    } else {
        HeadOnlyField::ShowHead(w, value.text);
        headOnly_.insert(region);
        shownTexts_[region] = value.text;
    }
}

// A head-only widget holds only a head, so the value recorded by ShowRegionText is returned in its
// place.
QString CZelEditorView::RegionValue(int region) const
{
    if (IsHeadOnly(region))
        return shownTexts_.at(region);
    return RegionContent(region);
}

// Gives an empty string for an id with no widget.
QString CZelEditorView::RegionContent(int region) const
{
    QWidget *w = Region(region);
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->text();
    if (auto *edit = qobject_cast<QPlainTextEdit *>(w))
        return edit->toPlainText();
    return QString();
}

// The view has no layout, so the splitter is sized by hand to fill it. Until a split is chosen,
// each resize applies the default again.
void CZelEditorView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    splitter_->setGeometry(rect());
    if (!splitChosen_)
        splitter_->setSizes(DefaultSplit(height()));
}

// The grid shows a few rows first; the pane takes what is left, up to its full height, and
// scrolls below that.
QList<int> CZelEditorView::DefaultSplit(int height) const
{
    // The height of the header, six rows and both frame edges. For example, with a 25-pixel
    // header, 20-pixel rows and a 1-pixel frame, this is 25 + 120 + 2 = 147.
    const int rows = grid_->horizontalHeader()->sizeHint().height()
                     + kLeastGridRows * grid_->verticalHeader()->defaultSectionSize() + 2 * grid_->frameWidth();
    const int room = height - splitter_->handleWidth();
    // Continuing that example with a 5-pixel handle: a 600-pixel view gives room 595 and a pane of
    // min(350, 448) = 350. A 160-pixel view gives room 155, and 155 - 147 = 8 is raised to the
    // least pane height of 80.
    const int pane = qBound(kLeastPaneHeight, room - rows, kPaneHeight);
    // qMax keeps the grid's share from going negative when the view is lower than the least pane
    // height.
    return {qMax(0, room - pane), pane};
}

// The pane's controls keep their distances from its bottom edge, as the form placed them
// from the window's.
void CZelEditorView::LayoutPane()
{
    const int cx = pane_->width();
    const int cy = pane_->height();
    // A pane that has not been sized yet has nothing to lay out.
    if (cx == 0 || cy == 0)
        return;
    // The answer takes 70% and the pronunciation 30% of the width less 35. For cx = 400 that is w
    // = 255 and v = 109: pronunciation spans x 265 to 374, and the item label and arrows start at
    // 375.
    const int w = (cx - 35) * 70 / 100;
    const int v = (cx - 35) * 30 / 100;
    // A control given no width takes its own size from adjustSize; only labels are placed this
    // way.
    auto place = [this](int id, int x, int y, int width = -1, int height = -1) {
        QWidget *c = controls_.at(id);
        if (width < 0) {
            c->adjustSize();
            width = c->width();
            height = c->height();
        }
        // Negative sizes become zero. The dictionary lists, w - 315 wide, have a positive width
        // only from cx = 487, where w is 316.
        c->setGeometry(x, y, qMax(0, width), qMax(0, height));
    };
    place(1052, 5, cy - 340);
    place(1043, 215, cy - 345, 95, 20);
    place(1071, 315, cy - 345, w - 315, 20);
    place(1058, w + 10, cy - 340);
    place(1060, cx - 25, cy - 340);
    place(kAnswer, 5, cy - 321, w, 20);
    place(kPronounce, w + 10, cy - 321, v, 20);
    place(1061, cx - 25, cy - 321, 20, 20);
    place(1053, 5, cy - 291);
    place(1042, 215, cy - 296, 95, 20);
    place(1072, 315, cy - 296, w - 315, 20);
    // The tabs take the height their labels need, above the hint region, out of the
    // question region's room.
    const int tabHeight = qMax(20, tabs_->sizeHint().height());
    place(kQuestion, 5, cy - 272, cx - 10, qMin(80, 103 - tabHeight));
    place(1055, 5, cy - 167 - tabHeight, cx - 10, tabHeight);
    // Hint and description share one rectangle; ShowTabPage keeps just one of them visible.
    place(kHint, 5, cy - 167, cx - 10, 80);
    place(kDescription, 5, cy - 167, cx - 10, 80);
    place(1054, 5, cy - 77);
    place(kVoiceFile, 105, cy - 80, cx - 220, 20);
    place(1073, cx - 110, cy - 80, 60, 20);
    place(1075, cx - 45, cy - 80, 40, 20);
    place(1056, 5, cy - 50);
    place(kQuestionVoiceFile, 105, cy - 53, cx - 220, 20);
    place(1074, cx - 110, cy - 53, 60, 20);
    place(1076, cx - 45, cy - 53, 40, 20);
    place(1084, 5, cy - 23);
    place(kUrl, 105, cy - 26, cx - 220, 20);
}

// The lowest selected row, or -1 when none is selected.
int CZelEditorView::GetSelectedRow() const
{
    const std::vector<int> rows = GetSelectedRows();
    return rows.empty() ? -1 : rows.front();
}

// The selected row's qid from qid_table, or -1 when no row is selected or the row is past the
// table's end.
int CZelEditorView::GetSelectedQid() const
{
    const int row = GetSelectedRow();
    return row >= 0 && row < int(doc_->qid_table.size()) ? doc_->qid_table[size_t(row)] : -1;
}

std::vector<int> CZelEditorView::GetSelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : grid_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CZelEditorView::GetSelectedCount() const
{
    return int(grid_->selectionModel()->selectedRows().size());
}

// SelectRow calls OnSelectionChanged itself on the clearing path, so the pane is refreshed even
// when the selection was already empty and no signal comes.
void CZelEditorView::SelectRow(int row)
{
    if (row < 0 || row >= model_->rowCount()) {
        grid_->clearSelection();
        OnSelectionChanged();
        return;
    }
    const QModelIndex index = model_->index(row, 0);
    // Selects the whole row and makes it current. The resulting selectionChanged signal is what
    // refills the pane.
    grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid_->scrollTo(index);
}

// itemIndex_ goes back to the first item only when the shown row changes, so selecting the same
// row again keeps the item and skips a new read.
void CZelEditorView::OnSelectionChanged()
{
    const int row = GetSelectedRow();
    if (row != shownRow_) {
        itemIndex_ = 0;
        shownRow_ = row;
        ShowQuestion();
    }
    emit TitleMayHaveChanged();
}

// Only the regions, the dictionary and voice buttons and the item arrows are switched. The
// dictionary lists and the tabs stay enabled.
void CZelEditorView::SetRegionsEnabled(bool enabled)
{
    for (const auto &[region, w] : regions_)
        w->setEnabled(enabled);
    for (int id : {1043, 1042, 1073, 1074, 1075, 1076, 1061})
        controls_.at(id)->setEnabled(enabled);
}

// WholeQuestionOf returning no value means the database could not be read, so the wait state takes
// over. With no row selected, a new empty question is shown instead.
void CZelEditorView::ShowQuestion()
{
    const int id = GetSelectedQid();
    // With no row there is nothing to edit: the regions are shown empty and locked.
    const bool hasRow = GetSelectedRow() >= 0;
    const std::optional<QuestionHandle> question =
        hasRow ? doc_->WholeQuestionOf(id) : std::make_optional(std::make_shared<zdb3::Question>());
    if (!question) {
        ShowDatabaseWait();
        return;
    }
    // Setting text below emits textChanged. showing_ makes StoreRegion ignore it, and it must be
    // cleared at the end.
    showing_ = true;
    waitsForDatabase_ = false;
    databaseRetry_->stop();
    shownQuestion_ = *question;
    SetRegionsEnabled(hasRow);
    // Clears the wait note that an earlier ShowDatabaseWait may have left as placeholder.
    for (int region : kTextRegions) {
        if (auto *line = qobject_cast<QLineEdit *>(Region(region)))
            line->setPlaceholderText(QString());
        else if (auto *edit = qobject_cast<QPlainTextEdit *>(Region(region)))
            edit->setPlaceholderText(QString());
        ShowRegionText(region, *shownQuestion_);
    }
    // Records how the items stood when shown; StoreText hands this to StoreRegionText.
    itemsShown_ = ItemsShown::Of(*shownQuestion_);
    itemLabel_->setText(QStringLiteral("[%1]").arg(itemIndex_ + 1));
    showing_ = false;
}

// Empties and locks the regions, drops the shown question and records empty shown texts, so
// nothing typed can be stored against stale content.
void CZelEditorView::ShowDatabaseWait()
{
    showing_ = true;
    waitsForDatabase_ = true;
    shownQuestion_.reset();
    SetRegionsEnabled(false);
    for (int region : kTextRegions) {
        if (auto *line = qobject_cast<QLineEdit *>(Region(region))) {
            line->clear();
            line->setPlaceholderText(kDatabaseWaitNote);
        } else if (auto *edit = qobject_cast<QPlainTextEdit *>(Region(region))) {
            edit->clear();
            edit->setPlaceholderText(kDatabaseWaitNote);
        }
        Region(region)->setToolTip(kDatabaseWaitNote);
        headOnly_.erase(region);
        shownTexts_[region] = QString();
    }
    showing_ = false;
    databaseRetry_->start();
}

// The question a refused text is restored from: the document's edited copy first, then the
// question as read, then a new empty question.
QuestionHandle CZelEditorView::ShownQuestion() const
{
    auto edited = doc_->ChangedQuestions.find(GetSelectedQid());
    if (edited != doc_->ChangedQuestions.end())
        return edited->second;
    return shownQuestion_ ? shownQuestion_ : std::make_shared<zdb3::Question>();
}

// Skips text set by code and any head-only region, whose widget never holds the value.
void CZelEditorView::StoreRegion(int region)
{
    if (showing_ || IsHeadOnly(region))
        return;
    // A widget notifies at every input method event, also when its text stays as it was
    // (a composition begun or given up, a switch of the input method): that is no edit.
    const QString text = RegionContent(region);
    if (text == shownTexts_[region])
        return;
    StoreText(region, text);
}

// Returns true only when the text was stored, which is when EnterText refills the region. Returns
// false with no selected row or when StoreRegionText refuses.
bool CZelEditorView::StoreText(int region, const QString &text)
{
    const int row = GetSelectedRow();
    if (row < 0)
        return false;
    const int id = doc_->qid_table[size_t(row)];
    const bool wasEdited = doc_->ChangedQuestions.count(id) != 0;
    // An edit starts from the question as the pane read it whole, not from the database,
    // which another program may hold by now.
    if (!wasEdited && shownQuestion_ && shownQuestion_->GetQid() == id)
        doc_->ChangedQuestions[id] = std::make_shared<zdb3::Question>(*shownQuestion_);
    QuestionHandle question = doc_->EditedQuestion(id);
    if (const StoreOutcome outcome = StoreRegionText(*question, region, itemIndex_, text, itemsShown_);
        outcome != StoreOutcome::Stored) {
        // A refused first edit takes back the copy just made, so the row does not count as
        // changed. The copy from an earlier edit stays.
        if (!wasEdited)
            doc_->ChangedQuestions.erase(id);
        RefuseRegionText(region, outcome);
        return false;
    }
    // The next notification carrying this same text is then no edit.
    shownTexts_[region] = text;
    doc_->SetModifiedFlag(true);
    doc_->UpdateTitle();
    model_->RowChanged(row);
    // Other views refresh only this row; OnDocumentChanged ignores the call in this view.
    doc_->UpdateAllViews(this, row);
    // Runs after the store, so a last row that has just become non-empty gets a new empty row
    // below it.
    AddLineIfLast();
    return true;
}

// The queued call runs after the current event returns, so the widget's own change is over before
// the region is put back.
void CZelEditorView::RefuseRegionText(int region, StoreOutcome outcome)
{
    // Put back once the widget has finished the change it reports (a paste is still under
    // way), then told: the region shows the field as it stays.
    QMetaObject::invokeMethod(
        this,
        [this, region, outcome] {
            ShowStoredRegion(region);
            QMessageBox::warning(this, QStringLiteral("ZelEditor"), RefusalText(outcome));
        },
        Qt::QueuedConnection);
}

// Refills one region from the stored state, with showing_ set so the refill is not stored again.
void CZelEditorView::ShowStoredRegion(int region)
{
    showing_ = true;
    ShowRegionText(region, *ShownQuestion());
    showing_ = false;
}

// Returning true lets the widget's own paste go ahead; returning false stops it, and any store or
// refusal is done here.
bool CZelEditorView::AdmitPaste(int region, const QString &pasted)
{
    if (IsHeadOnly(region))
        return false;
    // An answer item has a limit of its own, whatever is around it where the paste goes.
    if (region == kAnswer && !zdb3::AnswerFits(pasted)) {
        RefuseRegionText(region, StoreOutcome::PastAnswerLimit);
        return false;
    }
    const FieldPaste paste = HeadOnlyField::JudgePaste(Region(region), pasted);
    switch (paste.outcome) {
    case FieldPaste::Outcome::Taken:
        // An answer the paste takes past its limit with what was there is refused as it is
        // stored, and the field shown as it was.
        return true;
    case FieldPaste::Outcome::Refused:
        RefuseRegionText(region, StoreOutcome::PastValueLimit);
        return false;
    case FieldPaste::Outcome::KeptWhole:
        // Stored (or refused with the limit's message) as it is, and shown by its head.
        EnterText(region, paste.text);
        return false;
    }
    return false;
}

// Used where code, not the widget, supplies the text. The refill makes a head-only region show the
// new value's head.
void CZelEditorView::EnterText(int region, const QString &text)
{
    if (StoreText(region, text))
        ShowStoredRegion(region);
}

// Keeps an empty row at the end of the grid: once the last row's question is no longer empty, a
// new question is appended. With 10 rows and row 9 filled, one is inserted at position 10. An
// empty last row adds nothing.
void CZelEditorView::AddLineIfLast()
{
    const int row = GetSelectedRow();
    if (row < 0 || row != int(doc_->qid_table.size()) - 1)
        return;
    if (doc_->EditedQuestion(doc_->qid_table[size_t(row)])->IsEmpty())
        return;
    const int position = int(doc_->qid_table.size());
    model_->BeginInsertRow(position);
    GridRows::InsertQuestion(*doc_, position);
    model_->EndInsertRow();
    // -1 tells the other views to reset all their rows.
    doc_->UpdateAllViews(this, -1);
}

void CZelEditorView::SetDocumentModified()
{
    doc_->SetModifiedFlag(true);
    doc_->UpdateTitle();
    doc_->UpdateAllViews(this, -1);
}

// Another view's change. A hint of -1 resets all rows and keeps the selection at the same index,
// clamped: with row 7 selected and 5 rows left, row 4 is selected. Any other hint is the one row
// that changed.
void CZelEditorView::OnDocumentChanged(QObject *sender, int hint)
{
    if (sender == this)
        return;
    if (hint == -1) {
        const int row = GetSelectedRow();
        model_->ResetRows();
        // SelectRow may not change shownRow_, so ShowQuestion is called next to reread the
        // question either way.
        SelectRow(qMin(row, model_->rowCount() - 1));
        ShowQuestion();
        return;
    }
    model_->RowChanged(hint);
    if (hint == GetSelectedRow())
        ShowQuestion();
}

// The new question takes the selected row's index, pushing the selected question down.
void CZelEditorView::InsertRowCommand()
{
    const int row = GetSelectedRow();
    if (row < 0)
        return;
    TracePrintf("idx : %d\n", row);
    model_->BeginInsertRow(row);
    GridRows::InsertQuestion(*doc_, row);
    model_->EndInsertRow();
    SetDocumentModified();
    SelectRow(row);
    // Selecting the same row index again leaves shownRow_ unchanged, so the item is reset and the
    // question shown here.
    itemIndex_ = 0;
    ShowQuestion();
}

void CZelEditorView::DeleteRowsCommand()
{
    const std::vector<int> rows = GetSelectedRows();
    // Does nothing while the document holds fewer than two rows.
    if (doc_->qid_table.size() < 2 || rows.empty())
        return;
    if (QMessageBox::question(this, QStringLiteral("ZelEditor7 削除確認"),
                              QStringLiteral("現在選択中のの行を削除してもよろしいですか？"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    if (GridRows::DeleteRows(*doc_, rows) == 0)
        return;
    model_->ResetRows();
    grid_->clearSelection();
    // No row stays selected; shownRow_ is set to match, and ShowQuestion shows the pane empty and
    // locked.
    shownRow_ = -1;
    ShowQuestion();
    SetDocumentModified();
}

void CZelEditorView::CopyRowsCommand()
{
    const std::vector<int> rows = GetSelectedRows();
    if (rows.empty())
        return;
    QString text;
    {
        // The snapshot lives only while the rows are read, so it ends before the clipboard is
        // written. If it cannot be taken in time, nothing is copied.
        const ReadSnapshot snapshot(*doc_->Handle()->GetConnection(), kReadPatienceMsec);
        if (!snapshot.Taken()) {
            QMessageBox::information(this, QStringLiteral("ZelEditor"),
                                     QStringLiteral("他のプログラムがデータベースを使用中です。しばらくしてから，もう一度コピーしてください。"));
            return;
        }
        text = RowClipboard::CopyRowsText(*doc_, rows);
    }
    QGuiApplication::clipboard()->setText(text);
}

void CZelEditorView::PasteRowsCommand()
{
    const int row = GetSelectedRow();
    const QString text = QGuiApplication::clipboard()->text();
    // Text copied from elsewhere is no row: nothing changes, the selection included.
    if (row < 0 || !RowClipboard::IsPastableText(text))
        return;
    // A nonzero value is a line past the limit: the paste is refused whole and the message names
    // that line.
    if (const int line = RowClipboard::FirstLinePastTheValueLimit(text)) {
        QMessageBox::warning(this, QStringLiteral("ZelEditor"),
                             zdb3::ValueSizeLimitText() + QStringLiteral(" (%1 行目)").arg(line));
        return;
    }
    model_->ResetRows();
    if (RowClipboard::PasteRowsText(*doc_, row, text) == 0)
        return;
    model_->ResetRows();
    SelectRow(row);
    // Forces OnSelectionChanged to reread the pasted question and reset the item even when the row
    // number is the same.
    shownRow_ = -1;
    OnSelectionChanged();
    SetDocumentModified();
}

void CZelEditorView::SaveCommand()
{
    // Nothing happens when the document is unmodified or the save fails; the flag is cleared only
    // after a save succeeds.
    if (!doc_->IsModified() || !doc_->DoFileSave())
        return;
    doc_->SetModifiedFlag(false);
    doc_->UpdateTitle();
    const int row = GetSelectedRow();
    model_->ResetRows();
    SelectRow(row);
    // The pane reads its question as saved: the next edit starts from it, and a refused
    // text puts it back, not the question as it was before the save.
    ShowQuestion();
    doc_->UpdateAllViews(this, -1);
}

void CZelEditorView::SortCommand(int column)
{
    const QString header = ColumnHeader(column);
    const QString question = QStringLiteral("[%1] の昇り順に並べ替えます．\n\n- 編集中のデータが保存されます\n- "
                                            "並べ替え前の状態に戻すことはできません\n\n並べ替えを実行しますか？")
                                 .arg(header);
    if (QMessageBox::question(this, QStringLiteral("ZelEditor"), question, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    // Each outcome other than Sorted or Cancelled gets a warning. After any outcome the title,
    // rows and selection are refreshed, and row 0 is selected.
    switch (GridRows::SortByColumn(*doc_, column)) {
    case GridRows::SortResult::SaveFailed:
        QMessageBox::warning(this, QStringLiteral("ZelEditor"), QStringLiteral("保存に失敗しました"));
        break;
    case GridRows::SortResult::QueryFailed:
        QMessageBox::warning(this, QStringLiteral("ZelEditor"), QStringLiteral("検索失敗"));
        break;
    case GridRows::SortResult::GivenUp:
        QMessageBox::warning(this, QStringLiteral("ZelEditor"),
                             QStringLiteral("並べ替えできませんでした．\n\nデータベースのファイルを他のプログラムが使用中です．"
                                            "しばらくしてから，もう一度お試しください．"));
        break;
    case GridRows::SortResult::Cancelled: // the maker knows
    case GridRows::SortResult::Sorted:
        break;
    }
    doc_->UpdateTitle();
    model_->ResetRows();
    SelectRow(0);
    doc_->UpdateAllViews(this, -1);
}

void CZelEditorView::ExportCommand()
{
    // Export and import are handled by the application for this document's sid.
    CZelEditorApp::Instance()->OnExportElement(doc_->sid);
}

void CZelEditorView::ImportCommand()
{
    CZelEditorApp::Instance()->OnImportInto(doc_->sid);
}

// Moves the selection one row at a time without wrapping; at either end, or with no row selected,
// nothing happens.
void CZelEditorView::MoveRow(int step)
{
    const int row = GetSelectedRow();
    const int next = row + step;
    if (row < 0 || next < 0 || next >= model_->rowCount())
        return;
    SelectRow(next);
}

// A positive step lowers itemIndex_ toward 0, a negative one raises it up to kItemCount - 1. For
// example, index 0 with step -1 becomes 1, and the label shows [2]. At either end nothing is
// reread.
void CZelEditorView::StepItem(int step)
{
    const int before = itemIndex_;
    if (step > 0 && itemIndex_ > 0)
        --itemIndex_;
    else if (step < 0 && itemIndex_ < kItemCount - 1)
        ++itemIndex_;
    if (itemIndex_ != before)
        ShowQuestion();
}

// Walks up from the focused widget to the view that holds it. The result shows the hint page for H
// and the description page for D; any other key, or focus outside a view, gives an empty function.
std::function<void()> CZelEditorView::AccessKeyAction(QWidget *focus, int key)
{
    if (key != Qt::Key_H && key != Qt::Key_D)
        return {};
    for (QWidget *w = focus; w; w = w->parentWidget())
        if (auto *view = qobject_cast<CZelEditorView *>(w))
            return [view, page = key == Qt::Key_H ? 0 : 1] { view->ShowTabPage(page); };
    return {};
}

void CZelEditorView::ShowTabPage(int page)
{
    if (tabs_->currentIndex() != page)
        tabs_->setCurrentIndex(page); // comes back here through the signal
    Region(kHint)->setVisible(page == 0);
    Region(kDescription)->setVisible(page == 1);
}

void CZelEditorView::OpenWebDictionary(int list)
{
    // 1071 looks up the answer with the answer list; any other id uses the question list with the
    // question text.
    QComboBox *dicts = list == 1071 ? answerDicts_ : questionDicts_;
    const int region = list == 1071 ? kAnswer : kQuestion;
    if (dicts->currentIndex() < 0)
        return;
    const int index = dicts->currentData().toInt();
    // At most the first 1024 characters are looked up. An empty URL, or no main frame, leaves the
    // browser untouched.
    const QString url = CZelEditorApp::Instance()->WebDicts().BuildWebDictUrl(RegionValue(region).left(1024), index);
    CMainFrame *frame = CZelEditorApp::Instance()->MainFrame();
    if (!frame || url.isEmpty())
        return;
    frame->Workspace()->Browser()->Navigate(url);
    frame->Workspace()->show();
    frame->Workspace()->ShowBrowserTab();
}

void CZelEditorView::ChooseVoiceFile(int region)
{
    QString chosen;
    const QString current = RegionValue(region);
    const QList<FileFilter> filters = {
        {QStringLiteral("サポートされている音声ファイル (*.wav;*.mp3;*.ogg)"), QStringLiteral("*.wav;*.mp3;*.ogg")}};
    // When the region is empty the dialog starts from *.wav.
    if (!SelectFileDialog(this, current.isEmpty() ? QStringLiteral("*.wav") : current, chosen, QStringLiteral("wav"),
                          QStringLiteral("音声ファイルを選択してください"), filters, true))
        return;
    const QString folder = CZelEditorApp::Instance()->SoundFolder();
    QString text = chosen;
    // A file inside the sound folder is stored as ./ plus its path relative to that folder: with
    // folder C:/snd and file C:/snd/a/b.wav the text is ./a/b.wav. A file outside, where the
    // relative path starts with .. or stays absolute, keeps its full path.
    if (!folder.isEmpty()) {
        const QString relative = QDir(folder).relativeFilePath(chosen);
        if (!relative.startsWith(QStringLiteral("..")) && !QDir::isAbsolutePath(relative))
            text = QStringLiteral("./") + relative;
    }
    // Choosing the file already named stores nothing.
    if (text != current)
        EnterText(region, text);
}

void CZelEditorView::PlayVoiceFile(int region)
{
    const QString text = RegionValue(region).left(1024);
    CZelEditorApp *app = CZelEditorApp::Instance();
    // Both players stop first, so an empty region, or a path that cannot be resolved, still ends
    // what was playing.
    app->SoundPlayer().Stop();
    zel_vorbis_stop();
    if (text.isEmpty())
        return;
    QString path = app->ResolveSoundPath(text);
    TracePrintf("path : %s\n", path.toUtf8().constData());
    if (path.isEmpty())
        return;
    // The region's text, not the resolved path, decides the player: .ogg in any case goes to the
    // Vorbis player, everything else to SoundPlayer.
    if (text.endsWith(QStringLiteral(".ogg"), Qt::CaseInsensitive)) {
        TracePrintf("play ogg file : %s\n", path.toUtf8().constData());
        zel_vorbis_play(path);
    } else {
        TracePrintf("play mp3/wav file : %s\n", path.toUtf8().constData());
        app->SoundPlayer().PlayNow(path, 100, 100);
    }
}

// Inserts into the region that last had focus and returns false when that region is disabled or
// head-only.
bool CZelEditorView::InsertSnippet(const QString &snippet)
{
    QWidget *w = Region(patternRegion_);
    if (!w || !w->isEnabled() || IsHeadOnly(patternRegion_))
        return false;
    if (patternRegion_ == kPronounce) {
        // Pronunciations grow at the end, wherever the caret is; what they held is kept whole,
        // also where the widget could not hold it all.
        auto *line = static_cast<QLineEdit *>(w);
        const QString grown = line->text() + snippet;
        if (LongValueHead::ShowsWhole(grown))
            line->setText(grown);
        else
            EnterText(kPronounce, grown);
    } else if (auto *line = qobject_cast<QLineEdit *>(w)) {
        line->insert(snippet);
    } else if (auto *edit = qobject_cast<QPlainTextEdit *>(w)) {
        edit->insertPlainText(snippet);
    }
    w->setFocus();
    return true;
}

void CZelEditorView::ShowRegionMenu(int region, const QPoint &globalPos)
{
    QWidget *w = Region(region);
    auto *line = qobject_cast<QLineEdit *>(w);
    auto *edit = qobject_cast<QPlainTextEdit *>(w);
    // Any region other than a single-line one is a plain text edit, so exactly one of line and
    // edit is set here.
    const bool hasSelection = line ? line->hasSelectedText() : edit->textCursor().hasSelection();
    const bool canUndo = line ? line->isUndoAvailable() : edit->document()->isUndoAvailable();
    QMenu menu(this);
    QAction *undo = menu.addAction(QStringLiteral("元に戻す(&U)"));
    QAction *cut = menu.addAction(QStringLiteral("切り取り(&T)"));
    QAction *copy = menu.addAction(QStringLiteral("コピー(&C)"));
    QAction *paste = menu.addAction(QStringLiteral("貼り付け(&P)"));
    QAction *clear = menu.addAction(QStringLiteral("削除(&D)"));
    // A region showing only the head of its value is read-only: the menu copies from it.
    const bool editable = !IsHeadOnly(region);
    undo->setEnabled(editable && canUndo);
    cut->setEnabled(editable && hasSelection);
    copy->setEnabled(hasSelection);
    clear->setEnabled(editable && hasSelection);
    paste->setEnabled(editable && (line ? !line->isReadOnly() : edit->canPaste()));
    QAction *chosen = menu.exec(globalPos);
    if (!chosen)
        return;
    if (line) {
        if (chosen == undo) line->undo();
        else if (chosen == cut) line->cut();
        else if (chosen == copy) line->copy();
        else if (chosen == paste) static_cast<PasteGatedLineEdit *>(line)->PasteThroughGate();
        else if (chosen == clear) line->del();
    } else {
        if (chosen == undo) edit->undo();
        else if (chosen == cut) edit->cut();
        else if (chosen == copy) edit->copy();
        else if (chosen == paste) edit->paste();
        else if (chosen == clear) edit->textCursor().removeSelectedText();
    }
}

// The desktop's input method as the options set it now for the region (1 on, 2 off, else
// as it is): the options dialog may change it while the set's window is open.
void CZelEditorView::ApplyInputMethod(int region)
{
    // Asks the settings for the mode each time a region gains focus, so a changed option applies
    // at the next focus.
    InputMethodSwitch::Shared().ApplyFocusSetting(CZelEditorApp::Instance()->Settings().ImeModeOfRegion(region));
}

bool CZelEditorView::eventFilter(QObject *watched, QEvent *event)
{
    // The pane is laid out again on each resize, including the first one, when the scroll area
    // sizes it.
    if (watched == pane_ && event->type() == QEvent::Resize)
        LayoutPane();
    if (event->type() == QEvent::FocusIn) {
        for (const auto &[region, w] : regions_) {
            if (w == watched) {
                // The focused region becomes the target of InsertSnippet.
                patternRegion_ = region;
                ApplyInputMethod(region);
            }
        }
    }
    if (event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Releasing a key without Shift held hides the function key hint that HandleKey shows
        // while Shift is down.
        if (!(key->modifiers() & Qt::ShiftModifier))
            emit FunctionKeyHint(false);
    }
    // Clearing a head-only region comes before the other key handling; a key either step handles
    // goes no further.
    if (event->type() == QEvent::KeyPress && ClearHeadOnlyRegion(watched, static_cast<QKeyEvent *>(event)))
        return true;
    if (event->type() == QEvent::KeyPress && HandleKey(watched, static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

// A region showing the head of a value is read-only, but the maker can still be rid of the
// value: Delete or Backspace with all of the region selected empties it.
bool CZelEditorView::ClearHeadOnlyRegion(QObject *watched, QKeyEvent *event)
{
    if (event->key() != Qt::Key_Delete && event->key() != Qt::Key_Backspace)
        return false;
    // Only the watched region counts, and only if it is head-only. A region not fully selected
    // lets the key pass on, where the read-only widget leaves its text as it is.
    for (const auto &[region, w] : regions_) {
        if (w != watched || !IsHeadOnly(region))
            continue;
        if (!HeadOnlyField::AllSelected(w))
            return false;
        // Stores an empty value; the refill then shows the region as an ordinary empty field.
        EnterText(region, QString());
        return true;
    }
    return false;
}

// Returns true for each key it handles, so the watched widget never sees it.
bool CZelEditorView::HandleKey(QObject *watched, QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool alt = mods & Qt::AltModifier;
    const bool onGrid = watched == grid_;
    const bool itemRegion = watched == Region(kAnswer) || watched == Region(kPronounce);
    // Shown while Shift is held; eventFilter hides it when a key is released without Shift.
    if (shift)
        emit FunctionKeyHint(true);
    const int key = event->key();
    // Shift with F1 to F12 inserts pattern 0 to 11. The key is swallowed even when there is no
    // main frame.
    if (shift && !ctrl && !alt && key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        if (CMainFrame *frame = CZelEditorApp::Instance()->MainFrame())
            frame->InsertPattern(key - Qt::Key_F1);
        return true;
    }
    // F3 inserts and F4 deletes only while the grid has focus; F7 and F8 work from anywhere in the
    // view.
    if (key == Qt::Key_F3 && !shift && onGrid) {
        InsertRowCommand();
        return true;
    }
    if (key == Qt::Key_F4 && !shift && onGrid) {
        DeleteRowsCommand();
        return true;
    }
    if (key == Qt::Key_F7 || key == Qt::Key_F8) {
        OpenWebDictionary(key == Qt::Key_F7 ? 1071 : 1072);
        return true;
    }
    if (onGrid && !shift && (key == Qt::Key_Home || key == Qt::Key_End)) {
        // As in a list: the first or the last row, not the first or last column.
        SelectRow(key == Qt::Key_Home ? 0 : model_->rowCount() - 1);
        return true;
    }
    // The keys below act only in the pane.
    if (onGrid)
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl+Enter moves to the next row and Ctrl+Shift+Enter to the previous one. A plain Enter
        // moves on only from the answer or pronunciation region; in any other region it reaches
        // the widget.
        if (ctrl) {
            MoveRow(shift ? -1 : +1);
            return true;
        }
        if (itemRegion) {
            MoveRow(+1);
            return true;
        }
        return false;
    case Qt::Key_PageDown:
        MoveRow(+1);
        return true;
    case Qt::Key_PageUp:
        MoveRow(-1);
        return true;
    case Qt::Key_Down:
        // Ctrl with an arrow moves between rows from any region. A plain arrow steps items only in
        // the answer or pronunciation region, through StepItem's lowering and raising of the
        // index.
        if (ctrl) {
            MoveRow(+1);
            return true;
        }
        if (itemRegion) {
            StepItem(+1);
            return true;
        }
        return false;
    case Qt::Key_Up:
        if (ctrl) {
            MoveRow(-1);
            return true;
        }
        if (itemRegion) {
            StepItem(-1);
            return true;
        }
        return false;
    }
    return false;
}
