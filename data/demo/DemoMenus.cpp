// The toolbar and the popup menu. Each placement has its own records: the toolbar gets the
// "Game" and "Help" menus around buttons for what a player does most, the popup menu the same
// commands in reach of the pointer.
#include "DemoContent.h"

#include "package/JigsawProject2.h"

namespace demo {

namespace {

// Command numbers of the game's dispatcher.
enum Command : int32_t {
    // Used by entries that only open a submenu or separate others.
    kNone = -1,
    kOpenGame = 1,
    kSaveGame = 2,
    kExit = 3,
    kHelp = 4,
    kAbout = 5,
    kPreview = 6,
    kSolve = 7,
    kSound = 8,
    kSelectSkin = 9,
    kHint = 10,
    kHighScores = 12,
    kNewGame = 15,
    kSavePicture = 21,
    kMakeGame = 22,
    kDifficulty = 23,
    kPause = 24,
    kSelectAll = 25,
    kSelectNone = 26,
    kGhost = 27,
    kEdgesOnly = 28,
    kOwnPicture = 29,
};

// Captions mark their access key with '&'. Children make the entry a submenu.
struct TEntry {
    const char* name;
    const char* caption;
    int32_t command;
    std::vector<TEntry> children = {};
};

// The separator is an ordinary entry with caption "-" and no command.
const TEntry kSeparator{"Separator", "-", kNone};

const TEntry kGameMenu{"Game", "&Game", kNone, {
    {"NewGame", "&New game", kNewGame},
    {"OpenGame", "&Open game...", kOpenGame},
    {"SaveGame", "&Save game...", kSaveGame},
    kSeparator,
    {"Difficulty", "&Difficulty...", kDifficulty},
    {"OwnPicture", "Play a picture of my &own...", kOwnPicture},
    {"SavePicture", "Save &picture...", kSavePicture},
    {"MakeGame", "&Make a game of my picture...", kMakeGame},
    kSeparator,
    {"Exit", "E&xit", kExit}}};

const TEntry kViewMenu{"View", "&View", kNone, {
    {"Ghost", "&Ghost picture", kGhost},
    {"EdgesOnly", "&Edges only", kEdgesOnly},
    {"Preview", "&Preview window", kPreview},
    kSeparator,
    {"SelectAll", "Select &all pieces", kSelectAll},
    {"SelectNone", "Select &none", kSelectNone}}};

const TEntry kHelpMenu{"Help", "&Help", kNone, {
    {"HelpContents", "&Help", kHelp},
    {"HighScores", "&High scores", kHighScores},
    kSeparator,
    {"About", "&About", kAbout}}};

// Top-level toolbar entries mix submenus (Game, View, Help) with direct command buttons.
const std::vector<TEntry> kToolbar = {
    kGameMenu,
    {"NewGame", "New game", kNewGame},
    {"Hint", "Hint", kHint},
    {"Solve", "Solve", kSolve},
    {"Pause", "Pause", kPause},
    {"Ghost", "Ghost", kGhost},
    {"EdgesOnly", "Edges", kEdgesOnly},
    {"Preview", "Preview", kPreview},
    {"Sound", "Sound", kSound},
    {"OwnPicture", "My picture", kOwnPicture},
    kViewMenu,
    kHelpMenu};

// The popup has its own Game submenu, which omits New game and Exit because those appear at the
// popup's top level.
const std::vector<TEntry> kPopup = {
    {"NewGame", "&New game", kNewGame},
    {"Hint", "&Hint", kHint},
    {"Solve", "&Solve", kSolve},
    {"Pause", "&Pause", kPause},
    kSeparator,
    {"Sound", "&Sound on/off", kSound},
    kSeparator,
    kViewMenu,
    {"Game", "&Game", kNone, {
        {"OwnPicture", "Play a picture of my &own...", kOwnPicture},
        {"OpenGame", "&Open game...", kOpenGame},
        {"SaveGame", "&Save game...", kSaveGame},
        {"Difficulty", "&Difficulty...", kDifficulty},
        {"SavePicture", "Save &picture...", kSavePicture},
        {"MakeGame", "&Make a game of my picture...", kMakeGame}}},
    kHelpMenu,
    kSeparator,
    {"Exit", "E&xit", kExit}};

class TMenuMaker {
public:
    explicit TMenuMaker(package::TMenuTree& tree) : tree_(tree) {}

    void Add(const std::vector<TEntry>& entries, uint8_t placement)
    {
        // Each top-level entry becomes a root with parent 0.
        for (const TEntry& entry : entries)
            tree_.push_back(Make(entry, placement, 0));
    }

private:
    std::unique_ptr<package::TMenuExRec> Make(const TEntry& entry, uint8_t placement, uint32_t parent)
    {
        auto item = std::make_unique<package::TMenuExRec>();
        // Numbers are given depth-first, parent before children, and the counter carries over
        // between Add calls. For example, the toolbar's Game menu gets 1 and its ten children get
        // 2 to 11. The New game button gets 12, and popup numbers continue after the toolbar's.
        item->id = nextId_++; // fixed IDs keep the build reproducible
        item->parentId = parent;
        item->placement = placement;
        item->name = entry.name;
        item->caption = entry.caption;
        // Submenus and separators get kNone.
        item->script.SetID(entry.command);
        for (const TEntry& child : entry.children)
            item->children.push_back(Make(child, placement, item->id));
        return item;
    }

    package::TMenuTree& tree_;
    uint32_t nextId_ = 1;
};

} // namespace

void AddMenus(package::TJigsawProject2& project, bool withSkins)
{
    // Clearing first keeps a repeated call from doubling the tree.
    project.Menus.clear();
    TMenuMaker maker(project.Menus);
    maker.Add(kToolbar, package::TMenuExRec::kToolbar);
    std::vector<TEntry> popup = kPopup;
    if (withSkins)
        popup.insert(popup.end() - 2, {"SelectSkin", "Choose s&kin...", kSelectSkin});
    maker.Add(popup, package::TMenuExRec::kPopupMenu);
}

} // namespace demo
