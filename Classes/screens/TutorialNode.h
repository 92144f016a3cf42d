// The tutorial comment that the play layer lays over the board on the levels that teach
// something: a longer explanation in the lower part of the board, faded in and out.
#pragma once

#include <string>

#include "eng/Label.h"
#include "eng/Node.h"

class PlayLayer;

class TutorialNode : public eng::Node {
public:
    static eng::Handle<TutorialNode> create();

    ~TutorialNode() override;
    bool init() override;

    // Stores the level and the play layer (not owned), then builds the comment, invisible. The
    // node has already been given the board's size and position.
    void initialize(int level, PlayLayer* playLayer);
    void createCommentNode();
    void removeCommentNode();
    // Shows the comment of the stored number.
    void showTutorial();
    void hideTutorial();
    void setNewComment(int n);
    static std::string getComment(int n);

    int getCommentNumber() const { return commentNumber; }
    PlayLayer* getPlayLayer() const { return playLayer; }
    eng::Label* getCommentLabel() const { return commentLabel.get(); }

    const char* typeName() const override { return "TutorialNode"; }

    TutorialNode() = default;

private:
    int commentNumber = 0;
    PlayLayer* playLayer = nullptr;
    eng::Handle<eng::Label> commentLabel;
};
