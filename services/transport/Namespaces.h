#pragma once
// The XML namespaces of the transport-management service and of the other generated SOAP units:
// the service framework's default target namespace, the base of its data-contract namespaces
// (a type's namespace is this base followed by its path, "Dominio.ObjetosDeValor..."), its
// namespace of arrays of primitive values and that of the stream-body type.
namespace transport {

inline constexpr char ServiceNamespace[] = "http://tempuri.org/";
inline constexpr char DataContractBase[] = "http://schemas.datacontract.org/2004/07/";
inline constexpr char ArraysNamespace[] = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
inline constexpr char MessageNamespace[] = "http://schemas.microsoft.com/Message";

} // namespace transport
