/*
 * Checks the JSON element classes: member order and lookup in objects, casts between kinds,
 * copying, moving, equality and visiting. An UnknownElement holds one value of some kind. Mutable
 * access turns it into whatever kind is asked for, while const access throws when the kind, name
 * or index does not fit. Many tests therefore go through a const reference or std::as_const to
 * read without changing what they check.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "json/cajun_json.h"
#include "numbered_name.h"

namespace {

// Runs the action and gives the exception's text, or "" when nothing was thrown, so comparing with
// "" asserts success. Exceptions of other types pass through.
std::string MessageOf(std::function<void()> const& action) {
  try {
    action();
  } catch (json::Exception const& e) {
    return e.what();
  }
  return "";
}

std::string Names(json::Object const& object) {
  std::string names;
  for (json::Object::Member const& member : object) names += member.name + ";";
  return names;
}

// The const parameter selects the throwing lookup, so a missing name is reported and not added as
// a new member.
double NumberAt(json::Object const& object, std::string const& name) {
  return static_cast<json::Number const&>(object[name]).Value();
}

TEST(JsonObject, KeepsInsertionOrderAndReplacesValuesInPlace) {
  json::Object object;
  object["b"] = json::Number(1);
  object["a"] = json::Number(2);
  // Assigning to an existing name keeps its place, so b stays ahead of a.
  object["b"] = json::Number(3);
  object.Insert(json::Object::Member("first", json::Null()), object.Begin());
  EXPECT_EQ(Names(object), "first;b;a;");
  EXPECT_EQ(NumberAt(object, "b"), 3);
  EXPECT_EQ(object.Size(), 3u);
}

TEST(JsonObject, ReportsMissingAndRepeatedNames) {
  json::Object object;
  object["k"] = json::Number(1);
  // On the mutable object, looking up "zz" would add it; the const view makes the lookup throw
  // instead.
  json::Object const& view = object;
  EXPECT_EQ(MessageOf([&] { (void)view["zz"]; }), "Object member not found: zz");
  EXPECT_EQ(MessageOf([&] { object.Insert(json::Object::Member("k")); }),
            "Object member already exists: k");
  EXPECT_TRUE(view.Find("zz") == view.End());
  // Neither the failed lookup nor the refused insertion added a member.
  EXPECT_EQ(object.Size(), 1u);
}

TEST(JsonObject, FindsErasesAndReinsertsMembersAtAnySize) {
  for (int const size : {5, 16, 100}) {
    json::Object object;
    for (int i = 0; i < size; ++i) object[numbered("k", i)] = json::Number(i);
    // Even indexes go and odd ones stay: for size 5, k0, k2 and k4 are erased and k1 and k3
    // remain, which is size / 2. Lookups must still find the members that moved up.
    for (int i = 0; i < size; i += 2) object.Erase(object.Find(numbered("k", i)));
    for (int i = 0; i < size; ++i) {
      bool const kept = i % 2 == 1;
      json::Object::const_iterator found = std::as_const(object).Find(numbered("k", i));
      ASSERT_EQ(found != object.End(), kept) << size << " k" << i;
      if (kept) {
        EXPECT_EQ(static_cast<json::Number const&>(found->element).Value(), i);
      }
    }
    object["k0"] = json::String("back");
    // An erased name that returns is a new member and goes to the end, not back to its old place.
    EXPECT_EQ(std::prev(object.End())->name, "k0") << size;
    EXPECT_EQ(object.Size(), static_cast<std::size_t>(size / 2 + 1)) << size;
    object.Clear();
    EXPECT_TRUE(object.Empty() && object.Find("k1") == object.End()) << size;
    // A cleared object must accept a name it held before, so no trace of the old members may
    // remain in its lookup.
    object["k1"] = json::Null();
    EXPECT_EQ(Names(object), "k1;") << size;
  }
}

TEST(JsonObject, CopiesAreDeepAndMovesLeaveAnEmptyObject) {
  for (int const size : {3, 40}) {
    json::Object original;
    // The new member starts as null, and indexing it by name turns it into an object.
    for (int i = 0; i < size; ++i) original[numbered("m", i)]["inner"] = json::Number(i);
    json::Object copy = original;
    // The change is made one level down, so a copy that shared its nested elements would alter the
    // original too.
    copy["m1"]["inner"] = json::Number(-1);
    copy.Erase(copy.Find("m2"));
    EXPECT_EQ(static_cast<json::Number const&>(std::as_const(original)["m1"]["inner"]).Value(), 1);
    EXPECT_TRUE(original.Find("m2") != original.End());
    EXPECT_TRUE(copy.Find("m2") == copy.End());

    json::Object moved = std::move(copy);
    EXPECT_TRUE(copy.Empty() && copy.Find("m1") == copy.End());
    EXPECT_TRUE(moved.Find("m1") != moved.End());
    // The moved-from object is empty but usable, with no stale names left to be found.
    copy["again"] = json::Number(1);
    EXPECT_EQ(Names(copy), "again;");
  }
}

// Two objects with the same members in a different order are unequal.
TEST(JsonObject, EqualityFollowsMemberOrder) {
  json::Object ab;
  ab["a"] = json::Number(1);
  ab["b"] = json::Number(2);
  json::Object ba;
  ba["b"] = json::Number(2);
  ba["a"] = json::Number(1);
  json::Object abAgain = ab;
  EXPECT_TRUE(ab == abAgain);
  EXPECT_FALSE(ab == ba);
}

// One element of each kind, in the order of kKinds.
std::vector<json::UnknownElement> OneOfEach() {
  // The order must match the case numbers in CastConst, since the tests use one index for both.
  return {json::Object(), json::Array(), json::Number(1), json::Boolean(true), json::String("s"),
          json::Null()};
}

// Casts a const element to the kind of that index.
void CastConst(json::UnknownElement const& element, int kind) {
  switch (kind) {
    case 0: (void)static_cast<json::Object const&>(element); break;
    case 1: (void)static_cast<json::Array const&>(element); break;
    case 2: (void)static_cast<json::Number const&>(element); break;
    case 3: (void)static_cast<json::Boolean const&>(element); break;
    case 4: (void)static_cast<json::String const&>(element); break;
    default: (void)static_cast<json::Null const&>(element); break;
  }
}

TEST(JsonElement, ConstCastsToAnotherKindAreBadCasts) {
  std::vector<json::UnknownElement> const elements = OneOfEach();
  for (int held = 0; held < 6; ++held) {
    for (int wanted = 0; wanted < 6; ++wanted) {
      std::string const message = MessageOf([&] { CastConst(elements[held], wanted); });
      // Only the diagonal of the 6 by 6 table succeeds; there is no conversion, even from a number
      // to a string.
      EXPECT_EQ(message, held == wanted ? "" : "Bad cast") << held << " as " << wanted;
    }
  }
}

TEST(JsonElement, MutableCastsTurnTheElementIntoTheWantedKind) {
  json::UnknownElement element = json::String("text");
  // The mutable cast discards the text and puts a default Number, 0, in its place. The reference
  // points into the element, so the assignment below changes the element itself.
  json::Number& number = element;
  EXPECT_EQ(number.Value(), 0);
  number = 4.5;
  EXPECT_TRUE(element == json::Number(4.5));

  json::UnknownElement null;
  null["member"]["inner"] = json::Boolean(true);
  json::Object const& object = null;
  EXPECT_EQ(Names(object), "member;");

  json::UnknownElement grown;
  // Indexing past the end grows the array: a null element becomes an array of three, with nulls at
  // 0 and 1.
  grown[2] = json::Number(9);
  json::Array const& array = grown;
  ASSERT_EQ(array.Size(), 3u);
  EXPECT_TRUE(array[0] == json::Null());
  EXPECT_TRUE(array[2] == json::Number(9));
}

TEST(JsonElement, ConstAccessNeverChangesTheElement) {
  json::UnknownElement element;
  element[0] = json::Number(1);
  json::UnknownElement const& view = element;
  // The array holds one element, so index 1 is just past the end; the mutable operator would have
  // grown it.
  EXPECT_EQ(MessageOf([&] { (void)view[1]; }), "Array out of bounds");
  EXPECT_EQ(MessageOf([&] { (void)view["key"]; }), "Bad cast");
  json::UnknownElement const null;
  EXPECT_EQ(MessageOf([&] { (void)null[0]; }), "Bad cast");
  EXPECT_EQ(static_cast<json::Array const&>(view).Size(), 1u);
}

TEST(JsonElement, EqualityNeedsTheSameKindAndValue) {
  std::vector<json::UnknownElement> const elements = OneOfEach();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    for (std::size_t j = 0; j < elements.size(); ++j) {
      // Each element equals only itself, because the kinds all differ.
      EXPECT_EQ(elements[i] == elements[j], i == j) << i << " vs " << j;
    }
  }
  EXPECT_FALSE(json::UnknownElement(json::Number(1)) == json::Number(2));
  EXPECT_FALSE(json::UnknownElement(json::String("1")) == json::Number(1));
}

TEST(JsonElement, TakesAValueFromInsideItself) {
  json::UnknownElement copied;
  copied["child"]["leaf"] = json::String("kept");
  // The source lives inside the target, so its value must be secured before the target's old
  // content is destroyed.
  copied = copied["child"];
  EXPECT_TRUE(std::as_const(copied)["leaf"] == json::String("kept"));

  json::UnknownElement moved;
  moved[0][0] = json::Number(3);
  moved = std::move(moved[0]);
  EXPECT_TRUE(std::as_const(moved)[0] == json::Number(3));

  json::Object object;
  object["inner"]["x"] = json::Number(1);
  // The same hazard at object level: the cast yields a reference into the object being replaced.
  object = static_cast<json::Object&>(object["inner"]);
  EXPECT_EQ(Names(object), "x;");
}

TEST(JsonElement, AMovedFromElementIsNull) {
  json::UnknownElement source;
  source["a"] = json::Number(1);
  json::UnknownElement target = std::move(source);
  EXPECT_TRUE(source == json::Null());
  // The moved-from null can be used again and becomes an object on the first access by name.
  source["b"] = json::Number(2);
  EXPECT_TRUE(target == static_cast<json::Object const&>(target));
  EXPECT_EQ(Names(static_cast<json::Object const&>(std::as_const(source))), "b;");
}

// Appends one word for each Visit call, so the finished string shows both which overload was
// chosen and in what order.
class KindRecorder : public json::ConstVisitor {
 public:
  std::string seen;
  void Visit(json::Array const&) override { seen += "array;"; }
  void Visit(json::Object const&) override { seen += "object;"; }
  void Visit(json::Number const&) override { seen += "number;"; }
  void Visit(json::String const&) override { seen += "string;"; }
  void Visit(json::Boolean const&) override { seen += "boolean;"; }
  void Visit(json::Null const&) override { seen += "null;"; }
};

TEST(JsonElement, VisitorsSeeTheHeldKind) {
  KindRecorder recorder;
  // The loop keeps the temporary vector alive until it ends, so the references stay valid.
  for (json::UnknownElement const& element : OneOfEach()) element.Accept(recorder);
  EXPECT_EQ(recorder.seen, "object;array;number;boolean;string;null;");
}

}  // namespace
