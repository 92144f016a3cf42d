// The notification centre: delivery while the observer list changes, and posters that die.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/Notifications.h"

using namespace eng;

TEST(Notifications, DeliversToObserversOfTheNameInOrder) {
    Notifications centre;
    std::vector<std::string> heard;
    int a = 0, b = 0;
    centre.addObserver(&a, "LEVEL", [&](const NoteObject& o) { heard.push_back("a" + std::to_string(std::get<int>(o))); });
    centre.addObserver(&b, "LEVEL", [&](const NoteObject& o) { heard.push_back("b" + std::to_string(std::get<int>(o))); });
    centre.addObserver(&b, "OTHER", [&](const NoteObject&) { heard.push_back("other"); });
    centre.post("LEVEL", 7);
    EXPECT_EQ((std::vector<std::string>{"a7", "b7"}), heard);
    EXPECT_EQ(2, centre.observerCount("LEVEL"));

    centre.removeObserver(&a, "LEVEL");
    centre.removeAllObservers(&b);
    centre.post("LEVEL", 8);
    centre.post("OTHER");
    EXPECT_EQ(2u, heard.size());

    std::vector<Notifications::Posted> posted = centre.takePosted();
    ASSERT_EQ(3u, posted.size());
    EXPECT_EQ("LEVEL", posted[0].name);
    EXPECT_EQ(NoteObject(7), posted[0].object);
    EXPECT_EQ("OTHER", posted[2].name);
    EXPECT_FALSE(hasInt(posted[2].object));
    EXPECT_TRUE(centre.takePosted().empty());
}

TEST(Notifications, ObserversChangedDuringADelivery) {
    Notifications centre;
    std::vector<std::string> heard;
    int first = 0, second = 0, third = 0, late = 0;
    // The first observer removes the second and adds a late one; the second must not hear this
    // post, the late one must wait for the next.
    centre.addObserver(&first, "GO", [&](const NoteObject&) {
        heard.push_back("first");
        centre.removeAllObservers(&second);
        centre.addObserver(&late, "GO", [&](const NoteObject&) { heard.push_back("late"); });
    });
    centre.addObserver(&second, "GO", [&](const NoteObject&) { heard.push_back("second"); });
    // The third removes itself while it runs; its handler must finish safely.
    centre.addObserver(&third, "GO", [&](const NoteObject&) {
        centre.removeObserver(&third, "GO");
        heard.push_back("third");
    });

    centre.post("GO");
    EXPECT_EQ((std::vector<std::string>{"first", "third"}), heard);
    heard.clear();
    centre.post("GO");
    EXPECT_EQ((std::vector<std::string>{"first", "late"}), heard);
}

TEST(Notifications, HandlerThatDestroysThePoster) {
    Notifications centre;
    struct Poster {
        Notifications& centre;
        std::string name = "CLOSE";
        std::string text = "bye";
        void send() { centre.post(name, text); }
    };
    auto poster = std::make_unique<Poster>(Poster{centre});
    std::vector<std::string> heard;
    centre.addObserver(&heard, "CLOSE", [&](const NoteObject& o) {
        poster.reset();  // the name and the object posted lived in it
        heard.push_back(std::get<std::string>(o));
    });
    centre.addObserver(&centre, "CLOSE", [&](const NoteObject& o) { heard.push_back("then " + std::get<std::string>(o)); });
    poster->send();
    EXPECT_EQ(nullptr, poster);
    EXPECT_EQ((std::vector<std::string>{"bye", "then bye"}), heard);
}
