// The message area of the account forms, shown only when there is a message.
export function FormMessage({ message }: { message: string }) {
  if (message === "") return null;
  return (
    <div className="auth-error" role="alert">
      {message}
    </div>
  );
}
