/*
 * Checks a registry that finds live interface elements by the tag asset they carry. Elements enter
 * the registry when their node is activated or when a tag is set in code, move between lists when
 * the tag changes, and leave it on destruction. The fixture supplies two tags and a catalogue that
 * looks them up by name, and each test compares the lists returned for a tag, order included.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/GameObject.h"
#include "support/CoreFixture.h"
#include "ui/widgets/TagComponent.h"

using Orvex::UI::TagCollectionItem;
using Orvex::UI::TagComponent;
using Orvex::UI::TagsCollection;

namespace {

class TagComponentTest : public CorvaTest::CoreTest {
protected:
    TagComponentTest() {
        play = GetEngine().CreateAsset<TagCollectionItem>("PlayButton");
        shop = GetEngine().CreateAsset<TagCollectionItem>("ShopButton");
        catalogue = GetEngine().CreateAsset<TagsCollection>("Tags");
        catalogue->items = {play, shop};
    }

    // An element whose template sets `tag`; `active` false leaves it never created.
    TagComponent* MakeElement(const char* name, TagCollectionItem* tag, bool active = true) {
        // The tag has to be in place before activation, because that is when the element
        // registers. With `active` false the node is never switched on, so the element stays out
        // of the registry until something calls SetTag.
        auto* node = Platform::GameObject::Create(name);
        node->SetActive(false);
        auto* component = node->AddComponent<TagComponent>();
        component->automationTag = tag;
        if (active) node->SetActive(true);
        return component;
    }
    // Gives the query the same element type as `List`, so that results can be compared directly
    // with a braced list of components.
    static std::vector<Orvex::UI::BaseTagComponent<TagCollectionItem>*> All(const TagCollectionItem* tag) {
        return TagComponent::FindAll(tag);
    }
    using List = std::vector<Orvex::UI::BaseTagComponent<TagCollectionItem>*>;

    TagCollectionItem* play = nullptr;
    TagCollectionItem* shop = nullptr;
    TagsCollection* catalogue = nullptr;
};

}  // namespace

TEST_F(TagComponentTest, FindsLiveElementsInRegistrationOrder) {
    // The catalogue's lookup by name must return the very asset stored in `play`; otherwise this
    // element would be missing from the list below.
    TagComponent* first = MakeElement("Play1", catalogue->Get("PlayButton"));
    TagComponent* other = MakeElement("Shop", shop);
    TagComponent* second = MakeElement("Play2", play);
    EXPECT_EQ(All(play), (List{first, second}));
    EXPECT_EQ(TagComponent::Count(play), 2u);
    EXPECT_EQ(All(shop), (List{other}));

    auto* unused = GetEngine().CreateAsset<TagCollectionItem>("Unused");
    EXPECT_TRUE(All(unused).empty());
    EXPECT_TRUE(All(nullptr).empty());
    EXPECT_EQ(catalogue->Get("Missing"), nullptr);

    // The third element registers after this result was taken, so a result that referred to the
    // live list would grow to three.
    const auto copy = All(play);
    MakeElement("Play3", play);
    EXPECT_EQ(copy.size(), 2u) << "a result is a copy";
}

TEST_F(TagComponentTest, ChangingTheTagMovesTheElement) {
    TagComponent* a = MakeElement("A", play);
    TagComponent* b = MakeElement("B", shop);
    // The element leaves the old tag's list and is appended to the new one, behind elements that
    // were there before it.
    a->SetTag(shop);
    EXPECT_TRUE(All(play).empty());
    EXPECT_EQ(All(shop), (List{b, a})) << "moved to the end of the new tag's list";
    b->SetTag(nullptr);
    EXPECT_EQ(All(shop), (List{a}));
    EXPECT_EQ(b->Tag(), nullptr);
}

TEST_F(TagComponentTest, DestroyedElementsLeaveTheRegistry) {
    TagComponent* kept = MakeElement("Kept", play);
    TagComponent* gone = MakeElement("Gone", play);
    // Destruction is deferred to the end of the frame, so the element is still found until a frame
    // has run.
    Platform::Object::Destroy(gone->GetGameObject());
    EXPECT_EQ(All(play).size(), 2u) << "alive until the engine destroys it at the end of the frame";
    Frames(1);
    EXPECT_EQ(All(play), (List{kept}));

    // An element whose creation hook never ran (its node never active) but
    // got a tag in code is destroyed without its destruction hook: the next
    // query purges it.
    TagComponent* dormant = MakeElement("Dormant", nullptr, false);
    // Setting a tag registers the element even though its node was never active.
    dormant->SetTag(play);
    EXPECT_EQ(All(play).size(), 2u);
    Platform::Object::Destroy(dormant->GetGameObject());
    Frames(1);
    EXPECT_EQ(All(play), (List{kept}));
}
