#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "game/data/DataContract.h"

// Text conversions of the data layer. Nothing here catches: malformed input
// raises and the caller decides.
class StringExtensions {
 public:
  // Data-contract XML of data as type T (see DataContract.h).
  template <class T>
  static std::string DataToXML(const T& data);
  // nullopt for a present root marked nil; DataContractError for malformed
  // XML, a foreign root or a member that does not read. Members missing from
  // the text keep the values of T's blank state (T(T::Blank) when it has one).
  template <class T>
  static std::optional<T> XMLToData(std::string_view xml);

  // Positive when a is the later version; 0 only for equal texts. A part that
  // is not a decimal number raises std::invalid_argument.
  static int CompareVersion(std::string_view a, std::string_view b);
  // "[0-9]+\.[0-9]+\.[0-9]+" found anywhere in the text.
  static bool IsVersion(std::string_view str);

  // Raw DEFLATE, then Base64 with CR LF after every 76 characters.
  static std::string Compression(std::string_view str);
  static std::string DeCompression(std::string_view str);

  // nullopt (no text): empty list. Otherwise split at every "," with empty
  // pieces kept, each parsed by ToInt (so "" raises).
  static std::vector<int> ToIntList(const std::optional<std::string>& str);
  // Characters that do not survive a Shift_JIS round trip (pictographs...).
  static bool CheckPictograph(std::string_view text);
  // Decimal 32-bit integer; surrounding white space allowed. Raises
  // std::invalid_argument or std::out_of_range.
  static int ToInt(std::string_view str);
  // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name; magenta when
  // the text is none of these.
  static Color ToColor(std::string_view str);
  static bool TryParseHtmlColor(std::string_view str, Color& out);
  // Layer number of a layer name, -1 when unknown.
  static int ToLayer(const std::string& str);
  // 1 << (layer & 31): an unknown name gives bit 31.
  static int ToLayerMask(const std::string& str);
  static int ToLayerMask(const std::vector<std::string>& strArray);
};

namespace datacontract {
template <class T>
T BlankOf() {
  if constexpr (requires { typename T::Blank; })
    return T(typename T::Blank{});
  else
    return T{};
}
}  // namespace datacontract

template <class T>
std::string StringExtensions::DataToXML(const T& data) {
  datacontract::Document doc;
  doc.root = T::ContractName;
  datacontract::Writer<T> w{data, doc};
  T::DataMembers(w);
  return datacontract::Write(doc);
}

template <class T>
std::optional<T> StringExtensions::XMLToData(std::string_view xml) {
  const datacontract::Document doc = datacontract::Read(xml, T::ContractName);
  if (doc.nil) return std::nullopt;
  T out = datacontract::BlankOf<T>();
  datacontract::Reader<T> r{out, doc};
  T::DataMembers(r);
  return out;
}
