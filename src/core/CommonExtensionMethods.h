#pragma once

#include <boost/json/value.hpp>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "engine/Log.h"

namespace tolvaro {

// A record type that reads itself from one JSON element: `static std::optional<T> Parse(
// const json::value&, std::string_view owner)`, nullopt (after logging) when it cannot.
template <class T>
concept JsonParsable = requires(const json::value& v, std::string_view owner) {
    { T::Parse(v, owner) } -> std::same_as<std::optional<T>>;
};

// Null tests, searches and the typed reading of JSON arrays shared by every reply parser.
class CommonExtensionMethods {
  public:
    static bool IsNullOrEmpty(const std::optional<std::string>& s) { return !s || s->empty(); }
    template <class T>
    static bool IsNullOrEmpty(const std::optional<std::vector<T>>& lst) {
        return !lst || lst->empty();
    }
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>* lst) {
        return lst == nullptr || lst->empty();
    }

    // The first element the predicate accepts, in order; nullopt when none does.
    template <class T, class Predicate>
    static std::optional<T> ToFind(const std::vector<T>& obj, Predicate predicate) {
        for (const T& e : obj)
            if (predicate(e))
                return e;
        return std::nullopt;
    }
    template <class T, class Predicate>
    static std::vector<T> ToFindAll(const std::vector<T>& obj, Predicate predicate) {
        std::vector<T> found;
        for (const T& e : obj)
            if (predicate(e))
                found.push_back(e);
        return found;
    }

    // The array under `key` as elements of T: an absent key gives an empty array, JSON null
    // gives nullopt, another kind is logged and gives nullopt.
    //
    // Numbers and strings keep their positions: an element of the wrong kind is logged and
    // reads as 0 or "". A record element that does not parse is logged and left out, so callers
    // never see a made-up record.
    template <class T>
    static std::optional<std::vector<T>> ToArray(const json::object& parent, std::string_view key,
                                                 std::string_view owner) {
        const json::value* v = parent.if_contains(key);
        if (v == nullptr)
            return std::vector<T>{};
        return ToArray<T>(*v, owner);
    }
    template <class T>
    static std::optional<std::vector<T>> ToArray(const json::value& v, std::string_view owner) {
        if (v.is_null())
            return std::nullopt;
        const json::array* arr = v.if_array();
        if (arr == nullptr) {
            Log::Error(owner,
                       "ToArray(): expected an array, found " + std::string(json::KindName(v)));
            return std::nullopt;
        }
        std::vector<T> out;
        out.reserve(arr->size());
        for (const json::value& element : *arr)
            if (std::optional<T> converted = Element<T>(element, owner))
                out.push_back(std::move(*converted));
        return out;
    }
    template <class T>
    static std::optional<std::vector<T>> ToList(const json::object& parent, std::string_view key,
                                                std::string_view owner) {
        return ToArray<T>(parent, key, owner);
    }

    static bool isNullOrEmpty(const json::array* jsonArray) {
        return jsonArray == nullptr || jsonArray->empty();
    }
    static bool isNullOrEmpty(const json::object* jsonObject) {
        return jsonObject == nullptr || jsonObject->empty();
    }
    // True when the node is an object that holds `key`.
    static bool existKey(const json::value* jsonNode, std::string_view key) {
        const json::object* obj = jsonNode == nullptr ? nullptr : jsonNode->if_object();
        return obj != nullptr && !obj->empty() && obj->contains(key);
    }

  private:
    template <class T>
    struct IsVector : std::false_type {};
    template <class E>
    struct IsVector<std::vector<E>> : std::true_type {};

    static void BadElement(std::string_view owner, std::string_view wanted, const json::value& v) {
        Log::Error(owner, "ToArray(): element: expected " + std::string(wanted) + ", found " +
                              std::string(json::KindName(v)));
    }

    template <class T>
    static std::optional<T> Element(const json::value& v, std::string_view owner) {
        if constexpr (std::same_as<T, int32_t>) {
            auto n = json::AsInt32(v);
            if (!n)
                BadElement(owner, "a 32-bit integer", v);
            return n.value_or(0);
        } else if constexpr (std::same_as<T, int64_t>) {
            auto n = json::AsInt(v);
            if (!n)
                BadElement(owner, "an integer", v);
            return n.value_or(0);
        } else if constexpr (std::same_as<T, float> || std::same_as<T, double>) {
            auto d = json::AsDouble(v);
            if (!d)
                BadElement(owner, "a number", v);
            return static_cast<T>(d.value_or(0));
        } else if constexpr (std::same_as<T, std::string>) {
            if (const boost::json::string* s = v.if_string())
                return std::string(*s);
            BadElement(owner, "a string", v);
            return std::string();
        } else if constexpr (IsVector<T>::value) {
            // A nested array; null or another kind leaves it out like any unusable record.
            return ToArray<typename T::value_type>(v, owner);
        } else {
            static_assert(JsonParsable<T>, "ToArray: the element type has no Parse");
            return T::Parse(v, owner);
        }
    }
};

}  // namespace tolvaro
