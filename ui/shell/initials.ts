// The avatar's letters: the first letter of the first two words of the name,
// else of the role label, else "U".
export function avatarInitials(fullName: string, roleLabel: string): string {
  const source = fullName || roleLabel || "U";
  return source
    .split(/\s+/)
    .filter((word) => word !== "")
    .slice(0, 2)
    .map((word) => Array.from(word)[0])
    .join("")
    .toUpperCase();
}
