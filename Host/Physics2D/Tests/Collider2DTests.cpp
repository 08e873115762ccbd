// 2D shapes: kinds and names, which world points lie inside (offset and scale included), and the
// scene data that places them.

#include <gtest/gtest.h>

#include <fstream>

#include "Host/Physics2D/Collider2D.h"
#include "Host/Testing/SceneFixture.h"
#include "Host/Testing/TempFolder.h"

namespace {

using Host::BoxCollider2D;
using Host::CircleCollider2D;
using Host::Collider2D;
using Host::PolygonCollider2D;
using Host::Ref;
using Host::Shape2DKind;
using Host::Vector2;

class Collider2DTest : public ::testing::Test {
protected:
    // Runs after the members below are built, and before a test adds a component or loads the
    // scene.
    Collider2DTest() { Host::RegisterShape2DTypes(); }

    // Puts each shape on an object of its own, placed and scaled before the component is added, so
    // switching one object off leaves the other shapes alone.
    template <class T>
    Ref<T> Add(const char* name, Host::Vector3 position, Host::Vector3 scale = {1, 1, 1}) {
        auto object = fixture.host.CreateObject(name);
        object->SetLocalPosition(position);
        object->SetLocalScale(scale);
        return object->AddComponent<T>();
    }

    // Must be declared before the fixture: members are built in this order, and Write() already
    // puts files into the folder while the fixture is being built. Destruction runs the other way,
    // so the fixture goes first.
    Host::Testing::TempFolder folder{"blockfall-shapes"};
    Host::Testing::SceneFixture fixture{Write()};

private:
    std::string Write() {
        // The stream is a temporary that closes at the end of its statement, so both files are
        // complete before the path is returned. The name listed here is the one the last test
        // loads.
        std::ofstream(folder / "scenes.json") << R"({"scenes": ["Shapes"]})";
        std::ofstream(folder / "Shapes.json") << R"({"objects": [
            {"name": "Area", "position": [10, 0, 0], "components": [
              {"type": "Host.BoxCollider2D", "fields": {"size": [100, 100], "offset": [1, 2]}},
              {"type": "Host.CircleCollider2D", "fields": {"radius": 0.25}},
              {"type": "Host.PolygonCollider2D", "fields": {"points": [[0, 0], [2, 0], [0, 2]],
                                                            "offset": [-1, -1]}}]}]})";
        return folder.Path();
    }
};

TEST_F(Collider2DTest, EachShapeHasItsKindAndTypeName) {
    // Held as references to the base class, so the calls below go through the virtual functions.
    const Ref<Collider2D> shapes[] = {Add<BoxCollider2D>("Box", {}),
                                      Add<CircleCollider2D>("Circle", {}),
                                      Add<PolygonCollider2D>("Polygon", {})};
    const std::pair<Shape2DKind, const char*> expected[] = {
        {Shape2DKind::Box, "BoxCollider2D"},
        {Shape2DKind::Circle, "CircleCollider2D"},
        {Shape2DKind::Polygon, "PolygonCollider2D"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shapes[i]->Kind(), expected[i].first);
        EXPECT_EQ(shapes[i]->ShapeTypeName(), expected[i].second);
        // typeid of the dereferenced pointer gives the type of the actual object and not
        // Collider2D.
        EXPECT_EQ(Host::TypeName::Short(typeid(*shapes[i].Get())), expected[i].second)
            << "the registered name agrees";
    }
}

TEST_F(Collider2DTest, PointTestsFollowOffsetScaleAndEdges) {
    // The negative y scale shows that the box's size uses the absolute value; with the sign kept,
    // the half height would be negative and no point would match.
    auto box = Add<BoxCollider2D>("Box", {2, 1, 0}, {2, -1, 1});
    box->size = {1, 2};
    box->offset = {0.5f, 0};  // centre at (2 + 0.5 * 2, 1): (3, 1), 2 wide and 2 high
    // The scale (1, 3) makes a circle of radius 0.5 * 3 = 1.5 and not an ellipse, which is why
    // (-1.5, 0) is still on the edge.
    auto circle = Add<CircleCollider2D>("Circle", {-3, 0, 0}, {1, 3, 1});
    circle->radius = 0.5f;  // the larger scale: radius 1.5
    // An L: the unit square at the origin and the one to its right, and the one above.
    auto polygon = Add<PolygonCollider2D>("L", {0, -5, 0});
    // With the object at y -5, the world point (1.5, -3.5) is (1.5, 1.5) in local units, in the
    // notch of the L. (1, -4) is the inner corner (1, 1) and counts as inside by the edge rule.
    polygon->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // The box spans x 2 to 4 and y 0 to 2, so (4, 2) and (2, 0) are its opposite corners; the
    // misses lie about 0.01 beyond an edge.
    struct Case {
        const Collider2D* shape;
        Vector2 point;
        bool inside;
    };
    // clang-format off
    const Case cases[] = {
        {box.Get(), {3, 1}, true}, {box.Get(), {4, 2}, true}, {box.Get(), {4.01f, 1}, false},
        {box.Get(), {2, 0}, true}, {box.Get(), {1.99f, 1}, false}, {box.Get(), {3, -0.01f}, false},
        {circle.Get(), {-3, 1.5f}, true}, {circle.Get(), {-1.5f, 0}, true},
        {circle.Get(), {-1.49f, 1}, false}, {circle.Get(), {-3, -1.51f}, false},
        {polygon.Get(), {0.5f, -4.5f}, true}, {polygon.Get(), {1.5f, -4.5f}, true},
        {polygon.Get(), {0.5f, -3.5f}, true}, {polygon.Get(), {1.5f, -3.5f}, false},
        {polygon.Get(), {1, -4}, true}, {polygon.Get(), {2, -4.5f}, true}, {polygon.Get(), {-0.1f, -4}, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(c.shape->OverlapPoint(c.point), c.inside)
            << c.shape->Name() << " (" << c.point.x << ", " << c.point.y << ")";
    }
    // The offset is unchanged, so (3, 1) is still the centre, the last point that a wrong sign
    // could let in.
    box->size = {-1, 2};
    EXPECT_FALSE(box->OverlapPoint({3, 1})) << "a negative size holds nothing";
    polygon->points = {{0, 0}, {1, 1}};
    EXPECT_FALSE(polygon->OverlapPoint({0.5f, 0.5f})) << "two points make no area";
}

TEST_F(Collider2DTest, TheWorldTestFindsTheFirstActiveShape) {
    // Both shapes sit at the origin with default sizes and contain (0.2, 0.2): the box reaches 0.5
    // each way, and the point is about 0.28 from the circle's centre. Only the creation order
    // decides between them.
    auto first = Add<BoxCollider2D>("First", {});
    auto second = Add<CircleCollider2D>("Second", {});
    EXPECT_EQ(Collider2D::OverlapPointAll({0.2f, 0.2f}), Ref<Collider2D>(first));
    // One shape is dropped through its object and the other through its own enabled flag, since
    // either must take a shape out of the query.
    first->GameObject()->SetActive(false);
    EXPECT_EQ(Collider2D::OverlapPointAll({0.2f, 0.2f}), Ref<Collider2D>(second));
    second->SetEnabled(false);
    EXPECT_EQ(Collider2D::OverlapPointAll({0.2f, 0.2f}), nullptr);
    EXPECT_TRUE(Collider2D::ActiveShapes().empty());
}

TEST_F(Collider2DTest, SceneFilesPlaceTheShapes) {
    fixture.host.LoadSceneNow("Shapes");
    const auto box = Host::FindFirstActive<BoxCollider2D>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->size, (Vector2{100, 100}));
    // The box spans x -39 to 61 and y -48 to 52: this point is its far corner, and the next one
    // lies 1 past its left edge.
    EXPECT_TRUE(box->OverlapPoint({61, 52})) << "centre (11, 2), half size 50";
    EXPECT_FALSE(box->OverlapPoint({-40, 2}));
    EXPECT_FLOAT_EQ(Host::FindFirstActive<CircleCollider2D>()->radius, 0.25f);
    const auto polygon = Host::FindFirstActive<PolygonCollider2D>();
    // The object at (10, 0) and the offset (-1, -1) move each corner by (9, -1), so (0, 2) becomes
    // (9, 1). The order of the points is kept.
    EXPECT_EQ(polygon->WorldOutline(), (std::vector<Vector2>{{9, -1}, {11, -1}, {9, 1}}));
}

}  // namespace
